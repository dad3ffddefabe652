// DOS find-first/find-next over a Linux directory.
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/dos_file.h"

namespace {

unsigned char FoldCase(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 32) : byte;
}

// One part (name or extension) against its pattern: "?" takes any one
// character, or none once the part has ended (so "????????" takes every name
// of up to eight characters, as on DOS); "*" takes the rest of the part
// (what follows it in the pattern part is of no account).
bool PartMatches(const std::string& pattern, const std::string& part) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (pattern[i] == '?') continue;
    if (i >= part.size() || FoldCase(pattern[i]) != FoldCase(part[i])) return false;
  }
  return part.size() <= pattern.size();
}

void SplitAtLastDot(const std::string& name, std::string& base, std::string& extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    extension.clear();
  } else {
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
}

bool IsRegularEntry(const std::string& directory, const struct dirent* entry) {
  if (entry->d_type == DT_REG) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st;
  std::string path = (directory.empty() ? "./" : directory) + entry->d_name;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool DosWildcardMatch(const std::string& pattern, const std::string& name) {
  std::string pattern_base, pattern_extension, base, extension;
  SplitAtLastDot(pattern, pattern_base, pattern_extension);
  SplitAtLastDot(name, base, extension);
  return PartMatches(pattern_base, base) && PartMatches(pattern_extension, extension);
}

std::vector<std::string> FindFiles(const std::string& path_pattern) {
  std::vector<std::string> found;
  size_t slash = path_pattern.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path_pattern.substr(0, slash + 1);
  std::string pattern = path_pattern.substr(directory.size());
  if (pattern.empty()) return found;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return found;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (DosWildcardMatch(pattern, name) && IsRegularEntry(directory, entry)) found.push_back(name);
  }
  closedir(dir);
  return found;
}

std::string FindFirstFile(const std::string& path_pattern) {
  std::vector<std::string> found = FindFiles(path_pattern);
  return found.empty() ? "" : found.front();
}

void DeleteMatchingFiles(const std::string& path_pattern) {
  size_t slash = path_pattern.rfind('/');
  std::string directory = slash == std::string::npos ? "" : path_pattern.substr(0, slash + 1);
  for (const std::string& name : FindFiles(path_pattern)) DosDelete(directory + name);
}
