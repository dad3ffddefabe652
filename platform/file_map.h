// A whole file in memory for reading: mapped where the system allows it,
// so that no copy of it is made, else read in.  Only the map's owner may
// write to the file map record; any thread may read the bytes.
//
// If another program cuts the file short while it is mapped, reading past
// its new end would kill the program (SIGBUS).  Instead the bytes there
// read as zeros and FileMapWasCut tells it, so that the owner can report a
// read failure rather than trust what it read.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_file.h"
#include "platform/program_exit.h"

struct FileMap {
  const char* data = nullptr;
  size_t size = 0;
  // How the bytes are held: a mapping (and its guard slot), or a copy.
  void* mapping = nullptr;
  size_t mapped_size = 0;
  int guard = -1;
  std::string copy;
  ~FileMap();
};

// Maps (or reads) the whole of the open `file`; 0 or a DOS error number.
// For fault injection it counts as one read.
int DosMapFile(DosFile& file, FileMap& map);
// Releases the bytes; the map is empty afterwards.
void DosUnmapFile(FileMap& map);
// The `size` bytes at `offset` will not be read again soon: the memory of
// the whole pages among them is given back (were they read again, they
// would read as before).  Any thread may call it.
void DosReleaseMapped(const FileMap& map, size_t offset, size_t size);
// True when the file was cut short while mapped (some bytes read as zeros).
bool FileMapWasCut(const FileMap& map);
