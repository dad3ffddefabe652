// The one line reader of DOS text files: LF ends a line, a CR just before
// the LF is dropped, the text ends at its physical end or at its first 1Ah,
// and a line longer than the limit loses its rest.  A read failure ends the
// program with the run-time error report.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_file.h"

struct DosTextReader {
  DosFile file;                        // the file, when the reader opened it
  DosFile* borrowed = nullptr;         // a file its caller owns, read byte by byte
  const std::string* bytes = nullptr;  // read from memory instead of a file
  std::string buffer;                  // what was read of the file
  size_t next = 0;                     // next unread byte of the buffer or of `bytes`
  bool ended = false;                  // the physical end or a 1Ah was met
  // A CR that ends the text with no LF after it is dropped too (the reply
  // texts' rule); otherwise it stays in the last line.
  bool drop_final_cr = false;
};

// Opens `path`; returns 0 or the DOS error of the open.
int OpenDosText(const std::string& path, DosTextReader& reader, bool drop_final_cr = false);
// Reads the text held in `bytes` (which must outlive the reader).
void OpenDosTextOnBytes(const std::string& bytes, DosTextReader& reader);
// Reads `file` from where it stands, one byte at a time, so that after each
// line it stands just past the LF; a 1Ah moves it to its end, so that every
// later read finds the end.  The caller keeps and closes the file.
void OpenDosTextOnFile(DosFile& file, DosTextReader& reader);
// The next line with its first `keep` bytes kept and the rest of it
// skipped; false (and `line` empty) when the text has no more lines.
bool ReadDosTextLine(DosTextReader& reader, std::string& line, size_t keep);
// Closes the file the reader opened; never fails.
void CloseDosText(DosTextReader& reader);
