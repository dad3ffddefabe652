// Buffered line reading of DOS text files, from a file or from memory.
#include "common/dos_text_reader.h"

#include <algorithm>

namespace {

constexpr size_t kReadChunk = 4096;

const char* Data(const DosTextReader& reader) {
  return reader.bytes != nullptr ? reader.bytes->data() : reader.buffer.data();
}

size_t Available(const DosTextReader& reader) {
  return reader.bytes != nullptr ? reader.bytes->size() : reader.buffer.size();
}

// Makes an unread byte available; false at the end of the text.
bool Fill(DosTextReader& reader) {
  if (reader.ended) return false;
  if (reader.next < Available(reader)) return true;
  if (reader.bytes == nullptr) {
    DosFile& file = reader.borrowed != nullptr ? *reader.borrowed : reader.file;
    const size_t chunk = reader.borrowed != nullptr ? 1 : kReadChunk;
    reader.buffer.resize(chunk);
    reader.buffer.resize(MustRead(file, &reader.buffer[0], chunk));
    reader.next = 0;
    if (!reader.buffer.empty()) return true;
  }
  reader.ended = true;
  return false;
}

void MeetEndMark(DosTextReader& reader) {
  reader.ended = true;
  if (reader.borrowed != nullptr) MustSeek(*reader.borrowed, MustFileSize(*reader.borrowed));
}

void Reset(DosTextReader& reader) {
  reader.borrowed = nullptr;
  reader.bytes = nullptr;
  reader.buffer.clear();
  reader.next = 0;
  reader.ended = false;
  reader.drop_final_cr = false;
}

}  // namespace

int OpenDosText(const std::string& path, DosTextReader& reader, bool drop_final_cr) {
  Reset(reader);
  reader.drop_final_cr = drop_final_cr;
  return DosOpenRead(path, reader.file);
}

void OpenDosTextOnBytes(const std::string& bytes, DosTextReader& reader) {
  Reset(reader);
  reader.bytes = &bytes;
}

void OpenDosTextOnFile(DosFile& file, DosTextReader& reader) {
  Reset(reader);
  reader.borrowed = &file;
}

bool ReadDosTextLine(DosTextReader& reader, std::string& line, size_t keep) {
  line.clear();
  bool any = false;
  bool at_lf = false;
  size_t length = 0;  // bytes of the line, kept or not
  // The bytes up to the line end are taken in runs.  One byte more than
  // kept is held, so that a CR ending a kept line can be told from a cut one.
  while (!at_lf && Fill(reader)) {
    const char* from = Data(reader) + reader.next;
    const char* end = Data(reader) + Available(reader);
    const char* stop = from;
    while (stop < end && *stop != '\n' && *stop != '\x1a') ++stop;
    const size_t run = static_cast<size_t>(stop - from);
    const size_t room = line.size() <= keep ? keep + 1 - line.size() : 0;
    line.append(from, std::min(room, run));
    length += run;
    reader.next += run;
    if (run > 0) any = true;
    if (stop == end) continue;
    ++reader.next;
    if (*stop == '\x1a') {
      MeetEndMark(reader);
      break;
    }
    any = at_lf = true;
  }
  if (!any) return false;
  if (line.size() == length && !line.empty() && line.back() == '\r' && (at_lf || reader.drop_final_cr)) {
    line.pop_back();
  }
  if (line.size() > keep) line.resize(keep);
  return true;
}

void CloseDosText(DosTextReader& reader) {
  if (reader.file.IsOpen()) DosClose(reader.file);
  reader.ended = true;
}
