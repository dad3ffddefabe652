// Reading a text file line by line through a small buffer: LF ends a line,
// a CR just before the LF is dropped, and the text ends at its physical end
// or at its first 1Ah byte.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_file.h"

struct TextReader {
  DosFile file;
  const std::string* bytes = nullptr;  // read from memory instead of the file
  size_t taken = 0;                    // bytes of `bytes` already buffered
  char buffer[512];
  size_t position = 0;
  size_t filled = 0;
  bool ended = false;  // the physical end or a 1Ah was met
};

// Opens `path`; returns 0 or the DOS error of the open.
int OpenTextReader(const std::string& path, TextReader& reader);
// Reads the text held in `bytes` (which must outlive the reader).
void OpenTextReaderOnBytes(const std::string& bytes, TextReader& reader);
// The next line with its first `keep` bytes kept and the rest of it
// skipped; false (and `line` empty) when the text has no more lines.  A
// read failure ends the program with the run-time error report.
bool ReadTextLine(TextReader& reader, std::string& line, size_t keep);
// Closes the file when it is open; never fails.
void CloseTextReader(TextReader& reader);
