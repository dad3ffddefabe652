// The packers' buffered output file, which records its first error.
#include "reader/packing/output_file.h"

namespace {

constexpr size_t kOutputBufferSize = 4096;

void WriteBuffer(OutputFile& out) {
  if (out.buffer.empty()) return;
  if (out.error == 0) out.error = DosWrite(out.file, out.buffer.data(), out.buffer.size());
  out.buffer.clear();
}

}  // namespace

bool OutputCreate(OutputFile& out, const std::string& path) {
  out = OutputFile();
  out.path = path;
  // Private: the file holds the user's private mail too.
  out.error = DosCreate(path, out.file, true);
  out.created = out.error == 0;
  return out.created;
}

void OutputByte(OutputFile& out, uint8_t byte) {
  out.buffer.push_back(static_cast<char>(byte));
  out.position++;
  if (out.buffer.size() >= kOutputBufferSize) WriteBuffer(out);
}

// The same bytes as OutputByte one by one, appended in one piece.
void OutputText(OutputFile& out, const std::string& text) {
  out.buffer += text;
  out.position += text.size();
  if (out.buffer.size() >= kOutputBufferSize) WriteBuffer(out);
}

void OutputRewrite(OutputFile& out, uint64_t offset, const std::string& bytes) {
  WriteBuffer(out);
  if (out.error != 0) return;
  out.error = DosSeek(out.file, offset);
  if (out.error == 0) out.error = DosWrite(out.file, bytes.data(), bytes.size());
  if (out.error == 0) out.error = DosSeek(out.file, out.position);
}

int OutputFinish(OutputFile& out) {
  WriteBuffer(out);
  if (out.error == 0) out.error = DosCommit(out.file);
  if (out.file.IsOpen()) {
    int closed = DosClose(out.file);
    if (out.error == 0) out.error = closed;
  }
  return out.error;
}

void OutputDiscard(OutputFile& out) {
  out.buffer.clear();
  if (out.file.IsOpen()) DosClose(out.file);
  if (out.created) DosDelete(out.path);
  out.created = false;
}
