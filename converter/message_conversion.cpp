#include "converter/message_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/kob_format.h"
#include "converter/body_lines.h"
#include "converter/conference_table.h"
#include "converter/converter_console.h"
#include "converter/converter_exit.h"
#include "converter/converter_state.h"
#include "converter/packet_writers.h"
#include "converter/qwk_header.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"

namespace {

constexpr size_t kReadBufferSize = 1024 * kQwkBlockSize;  // 128 KB: one read call for many blocks

// MESSAGES.DAT while it is read, through a buffer of many blocks; closed on
// every way out.
struct MessageFile {
  DosFile file;
  std::string buffer = std::string(kReadBufferSize, '\0');
  size_t next = 0;    // the first byte not yet handed out
  size_t filled = 0;  // bytes in the buffer
  ~MessageFile() {
    if (file.IsOpen()) DosClose(file);
  }
};

// Points `blocks` at the next whole blocks that stand together in the
// buffer, at most `wanted` of them; returns how many (0 only at the end of
// the file, when less than a whole block is left).
size_t NextBlocks(MessageFile& in, size_t wanted, const char*& blocks) {
  if (in.filled - in.next < kQwkBlockSize) {
    const size_t left = in.filled - in.next;
    std::memmove(&in.buffer[0], in.buffer.data() + in.next, left);
    in.next = 0;
    in.filled = left + MustRead(in.file, &in.buffer[left], kReadBufferSize - left);
  }
  blocks = in.buffer.data() + in.next;
  const size_t count = std::min((in.filled - in.next) / kQwkBlockSize, wanted);
  in.next += count * kQwkBlockSize;
  return count;
}

// Points `block` at the next 128 bytes; false at the end of the file.
bool NextBlock(MessageFile& in, const char*& block) { return NextBlocks(in, 1, block) == 1; }

// What the conversion of one message works in, kept from one message to
// the next so that its texts keep their room instead of being made anew.
struct MessageWork {
  QwkHeader header;
  BatchHeader lines;
  std::string summary_line;
};

void WriteIndexRecord(const QwkHeader& header, uint16_t number, uint16_t area) {
  MailIndexEntry entry;
  entry.number = number;
  entry.area = area;
  entry.to_user = (header.to == g_board.user_name) ? 1 : 0;
  entry.offset = BatchOffset();
  IndexAppend(EncodeIndexRecord(entry));
}

void WriteSummaryLine(MessageWork& work, uint16_t number, const std::string& area_name) {
  std::string& line = work.summary_line;
  line.clear();
  AppendSummaryLine(line, number, area_name, work.header.from, work.header.subject);
  SummaryWrite(line);
  // On the console the line ends in a plain line end, as ConverterWriteLine
  // ends it, in one write.
  line.resize(line.size() - 2);
  line += '\n';
  ConverterWrite(line);
}

// The text blocks of one message and its separator, appended in place to
// the batch text.  Blocks that stand together in the read buffer are
// converted as one run; the last block goes on its own, as only its
// closing padding is left out.
void ConvertBody(MessageFile& in, uint32_t block_count) {
  std::string& out = BatchText();
  BodyLines body;
  for (uint32_t k = 2; k <= block_count;) {
    const uint32_t before_last = block_count - k;  // text blocks before the last one
    const char* blocks = nullptr;
    const size_t got = NextBlocks(in, before_last > 0 ? before_last : 1, blocks);
    if (got == 0) StopConverter("Premature end of file when reading QWK message body");
    const bool last = before_last == 0;
    AddBodyBytes(body, blocks, got * kQwkBlockSize, last, out);
    k += static_cast<uint32_t>(got);
  }
  FinishBody(body, out);
  out += kSeparatorLine;
  out += "\r\n";
}

// The four header lines and the empty line after them, appended to the
// batch text.
void WriteHeaderLines(MessageWork& work, uint16_t number, uint16_t area, const std::string& area_name) {
  const QwkHeader& header = work.header;
  BatchHeader& lines = work.lines;
  lines.to = header.to;
  lines.from = header.from;
  lines.subject = header.subject;
  lines.number = number;
  lines.date_text = header.date_text;
  lines.is_private = IsPrivateStatus(header.status);
  lines.received = IsReceivedStatus(header.status);
  lines.area_name = area_name;
  lines.area_number = area;
  std::string& batch = BatchText();
  AppendBatchHeader(batch, lines);
  batch += "\r\n";
}

void ConvertMessage(MessageFile& in, const ConferenceIndex& conferences, const char* block,
                    uint16_t number, MessageWork& work) {
  DecodeQwkHeader(block, work.header);
  const QwkHeader& header = work.header;
  const uint16_t area = AreaOfConference(conferences, header.conference);
  const std::string& area_name = ConferenceNameOf(conferences, area);
  WriteIndexRecord(header, number, area);
  WriteSummaryLine(work, number, area_name);
  WriteHeaderLines(work, number, area, area_name);
  uint32_t block_count = 0;
  if (!ParseBlockCount(header.block_count, block_count)) {
    StopConverter("Fault in length value: " + header.block_count);
  }
  ConvertBody(in, block_count);
  BatchWritten();
}

}  // namespace

void ConvertMessages() {
  MessageFile input;
  if (DosOpenRead(g_converter_files.messages, input.file) != 0) {
    StopConverter("Can't open MESSAGES.DAT");
  }
  const char* bytes = nullptr;
  // The packet's header block, skipped; a file without one is a read error.
  if (!NextBlock(input, bytes)) RunTimeError(kDosReadFault);
  const ConferenceIndex conferences = BuildConferenceIndex();
  MessageWork work;
  uint16_t number = 1;
  while (NextBlock(input, bytes)) {
    if (bytes[0] == '\0') continue;  // not a message
    ConvertMessage(input, conferences, bytes, number, work);
    ++number;
  }
  MustClose(input.file);
  CloseMessageOutputs();
}
