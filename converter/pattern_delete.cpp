// Deleting by wildcard, and removing the other packets and the QWK input
// after a run with QWKTIDY.
#include "converter/pattern_delete.h"

#include <strings.h>

#include <functional>

#include "converter/converter_state.h"
#include "converter/output_files.h"
#include "converter/qwk_input.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"

namespace {

// Deletes the files matching `path_pattern` whose names `keep` does not
// accept.
void DeleteMatching(const std::string& path_pattern, const std::function<bool(const std::string&)>& keep) {
  // The pattern is used whole: cutting it short could turn a long directory
  // prefix into a pattern that matches other files.
  const size_t slash = path_pattern.rfind('/');
  const std::string dir = (slash == std::string::npos) ? "" : path_pattern.substr(0, slash + 1);
  const std::string pattern = path_pattern.substr(dir.size());
  for (const std::string& name : FindFiles(dir + "*.*")) {
    if (DosWildcardMatch(pattern, name) && !keep(name)) MustDelete(dir + name);
  }
}

}  // namespace

void PatternDelete(const std::string& path_pattern) {
  DeleteMatching(path_pattern, [](const std::string&) { return false; });
}

void DeleteOtherPackets() {
  const std::vector<std::string>& own = OutputNames();
  DeleteMatching(g_converter_settings.drive + "????????.KOB", [&own](const std::string& name) {
    for (const std::string& kept : own) {
      if (strcasecmp(kept.c_str(), name.c_str()) == 0) return true;
    }
    return false;
  });
}

void TidyQwkInput() {
  if (QwkInputIsArchive()) {
    // What was converted is the archive: it goes as the unpacked files would.
    MustDelete(QwkArchivePath());
    return;
  }
  MustDelete(g_converter_files.messages);
  MustDelete(g_converter_files.control);
  // Read when it was there, so it goes with them.
  const std::string headers = g_converter_settings.qwk_in + "HEADERS.DAT";
  if (DosFileExists(headers)) MustDelete(headers);
  PatternDelete(g_converter_settings.qwk_in + "????????.NDX");
  PatternDelete(g_converter_settings.qwk_in + "DOOR.ID");
}
