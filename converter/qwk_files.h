// Opening the unpacked QWK files of the QWKIN folder.  Each must be a
// regular file (a symbolic link to one is fine) within its size limit
// (converter/qwk_limits.h): a device, a FIFO or a file larger than any
// packet's ends the run with one line (exit code 0) before it is read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_file.h"

// Opens `path` for reading; `name` ("MESSAGES.DAT") is what the lines call
// it, and `size` receives its size.  Returns 0, or the DOS error of an open
// that failed (the caller decides what a missing file means).
int OpenQwkFile(const std::string& path, const char* name, uint64_t limit, DosFile& file, uint64_t& size);
// The same, and reads the whole file into `bytes`; a read failure ends the
// run with the run-time error report.
int ReadQwkFile(const std::string& path, const char* name, uint64_t limit, std::string& bytes);

// The line for a file (or an archive's member) `name` larger than `limit`:
// "PATH is too large: a QWK packet's NAME holds at most 4 GiB".
std::string TooLargeLine(const std::string& path, const char* name, uint64_t limit);

// "a FIFO", "a device", ...: what the lines call an entry that is no file.
const char* EntryKindText(EntryKind kind);
