// Keeping a file that is in the way (an earlier reply archive, a packed
// file) under the first free name of its own.
#include "reader/packing/earlier_archive.h"

#include "platform/dos_file.h"
#include "reader/console.h"

namespace {

// The path without the extension of its file name (the dot goes too).
std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

std::string FirstFreeName(const std::string& path, char letter) {
  const std::string stem = WithoutExtension(path) + "." + letter;
  for (unsigned n = 1;; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    if (!DosNameTaken(stem + number)) return stem + number;
  }
}

std::string EarlierArchiveName(const std::string& archive_path) {
  return FirstFreeName(archive_path, 'R');
}

bool KeepAside(const std::string& path, char letter, const std::string& what) {
  const std::string kept = FirstFreeName(path, letter);
  if (DosRename(path, kept) != 0) {
    WriteLine("The earlier " + what + " " + path + " cannot be kept aside.");
    return false;
  }
  WriteLine("The earlier " + what + " is kept as " + kept);
  return true;
}

bool KeepEarlierArchive(const std::string& archive_path) {
  return !DosNameTaken(archive_path) || KeepAside(archive_path, 'R', "reply packet");
}
