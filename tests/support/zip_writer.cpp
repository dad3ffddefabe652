/*
 * Builds an archive from in-memory members with libzip, which compresses, encrypts and writes them
 * only in the closing call.
 */
#include "tests/support/zip_writer.h"

#include <zip.h>

bool WriteZipAs(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                int32_t method, const char* password) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const auto& member : members) {
    // The bytes stay in `members` until zip_close has written them.
    zip_source_t* source = zip_source_buffer(archive, member.second.data(), member.second.size(), 0);
    // An index of -1 stands for either failure and skips the settings below.
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(archive, member.first.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A fixed time (1 Jan 2026) makes the same members the same archive.
    const bool set = index >= 0 && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0) == 0 &&
                     zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1767225600, 0) == 0 &&
                     (password == nullptr ||
                      zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password) == 0);
    if (!set) {
      // A successful zip_file_add hands the source to the archive, so it is freed here only when
      // the add failed. zip_discard then drops the archive without writing it.
      if (source != nullptr && index < 0) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}

bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
              bool stored) {
  // Passes no password, so the members are not encrypted.
  return WriteZipAs(path, members, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
}
