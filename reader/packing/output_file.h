// The file a packer writes (a FidoNet packet or a QWK message file): one
// buffered output stream that remembers its first failure instead of ending
// the program, so the writer can remove the half-written file and keep the
// replies before it reports the error.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_file.h"

struct OutputFile {
  DosFile file;
  std::string path;
  std::string buffer;     // bytes not yet handed to the file
  uint64_t position = 0;  // bytes written through the stream so far
  int error = 0;          // first DOS error, 0 while all is well
  bool created = false;   // the file exists because this stream made it
};

// Creates (or replaces) the file; false and `out.error` set when it fails.
bool OutputCreate(OutputFile& out, const std::string& path);
void OutputByte(OutputFile& out, uint8_t byte);
void OutputText(OutputFile& out, const std::string& text);
// Writes `bytes` at `offset` (an earlier part of the file), then goes back
// to the end.  Used to fill in a header once its length is known.
void OutputRewrite(OutputFile& out, uint64_t offset, const std::string& bytes);
// Writes what is buffered, flushes the file to disk and closes it; returns
// 0 or the first DOS error of the whole run of the stream.
int OutputFinish(OutputFile& out);
// Closes the file (if open) and deletes it when this stream created it;
// errors are ignored.
void OutputDiscard(OutputFile& out);
