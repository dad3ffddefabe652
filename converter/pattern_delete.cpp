#include "converter/pattern_delete.h"

#include "common/name_case.h"
#include "converter/converter_state.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"

namespace {

bool PartMatches(const std::string& pattern, const std::string& part) {
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] == '*') return true;
    if (pattern[k] == '?') continue;  // a character, or the blank filling after the part
    if (k >= part.size()) return false;
    if (UpperLetter(static_cast<unsigned char>(pattern[k])) != UpperLetter(static_cast<unsigned char>(part[k]))) {
      return false;
    }
  }
  return part.size() <= pattern.size();
}

void SplitName(const std::string& name, std::string& base, std::string& extension) {
  const size_t dot = name.rfind('.');
  base = name.substr(0, dot);
  extension = (dot == std::string::npos) ? "" : name.substr(dot + 1);
}

}  // namespace

bool DosPatternMatches(const std::string& pattern, const std::string& name) {
  std::string pattern_base, pattern_extension, base, extension;
  SplitName(pattern, pattern_base, pattern_extension);
  SplitName(name, base, extension);
  return PartMatches(pattern_base, base) && PartMatches(pattern_extension, extension);
}

void PatternDelete(const std::string& path_pattern) {
  // The pattern is used whole: cutting it short could turn a long directory
  // prefix into a pattern that matches other files.
  const size_t slash = path_pattern.rfind('/');
  const std::string dir = (slash == std::string::npos) ? "" : path_pattern.substr(0, slash + 1);
  const std::string pattern = path_pattern.substr(dir.size());
  // The directory search gives every regular file; the DOS rule picks.
  for (const std::string& name : FindFiles(dir + "*.*")) {
    if (DosPatternMatches(pattern, name)) MustDelete(dir + name);
  }
}

void TidyQwkInput() {
  MustDelete(g_converter_files.messages);
  MustDelete(g_converter_files.control);
  PatternDelete(g_converter_settings.qwk_in + "????????.NDX");
  PatternDelete(g_converter_settings.qwk_in + "DOOR.ID");
}
