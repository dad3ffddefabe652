/*
 * Writes a zip archive from name and content pairs held in memory, using libzip, and gives up on
 * the first member that cannot be added.
 */
#include "tests/support/zip_writer.h"

#include <zip.h>

bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
              bool stored) {
  int error = 0;
  // An archive already at `path` is replaced, not extended.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const auto& member : members) {
    // The bytes stay in `members` until zip_close has written them.
    zip_source_t* source = zip_source_buffer(archive, member.second.data(), member.second.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, member.first.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || (stored && zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) != 0)) {
      // Once zip_file_add succeeds the archive owns the source, so it is freed here only when the
      // add failed.
      if (source != nullptr && index < 0) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}
