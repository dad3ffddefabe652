// Renaming an earlier reply archive to the first free .Rnn name.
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

std::string EarlierArchiveName(const std::string& archive_path) {
  const std::string stem = WithoutExtension(archive_path) + ".R";
  for (unsigned n = 1;; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    if (!DosNameTaken(stem + number)) return stem + number;
  }
}

bool KeepEarlierArchive(const std::string& archive_path) {
  if (!DosNameTaken(archive_path)) return true;
  const std::string kept = EarlierArchiveName(archive_path);
  if (DosRename(archive_path, kept) != 0) {
    WriteLine("The earlier reply packet " + archive_path + " cannot be kept aside.");
    return false;
  }
  WriteLine("The earlier reply packet is kept as " + kept);
  return true;
}
