#include "converter/message_conversion.h"

#include <cstdint>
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

namespace {

// MESSAGES.DAT while it is read; closed on every way out.
struct MessageFile {
  DosFile file;
  ~MessageFile() {
    if (file.IsOpen()) DosClose(file);
  }
};

// Fills `block` with the next 128 bytes; returns how many there were (fewer
// only at the end of the file).
size_t ReadBlock(DosFile& file, std::string& block) {
  block.assign(kQwkBlockSize, '\0');
  size_t got = 0;
  while (got < kQwkBlockSize) {
    const size_t n = MustRead(file, &block[got], kQwkBlockSize - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

void WriteIndexRecord(const QwkHeader& header, uint16_t number, uint16_t area) {
  MailIndexEntry entry;
  entry.number = number;
  entry.area = area;
  entry.to_user = (header.to == g_board.user_name) ? 1 : 0;
  entry.offset = BatchOffset();
  IndexAppend(EncodeIndexRecord(entry));
}

void WriteSummaryLine(const QwkHeader& header, uint16_t number, uint16_t area) {
  const std::string line = FormatSummaryLine(number, ConferenceNameOf(area), header.from, header.subject);
  SummaryWrite(line);
  ConverterWriteLine(line.substr(0, line.size() - 2));  // without its CR LF
}

void ConvertBody(DosFile& file, uint32_t block_count) {
  BodyLines body;
  std::string block, lines;
  for (uint32_t k = 2; k <= block_count; ++k) {
    if (ReadBlock(file, block) < kQwkBlockSize) {
      StopConverter("Premature end of file when reading QWK message body");
    }
    lines.clear();
    AddBodyBlock(body, block, k == block_count, lines);
    BatchWrite(lines);
  }
  lines.clear();
  FinishBody(body, lines);
  BatchWrite(lines);
}

// The four header lines and the empty line after them.
std::string MessageHeaderLines(const QwkHeader& header, uint16_t number, uint16_t area) {
  BatchHeader lines;
  lines.to = header.to;
  lines.from = header.from;
  lines.subject = header.subject;
  lines.number = number;
  lines.date_text = header.date_text;
  lines.is_private = IsPrivateStatus(header.status);
  lines.received = IsReceivedStatus(header.status);
  lines.area_name = ConferenceNameOf(area);
  lines.area_number = area;
  return FormatBatchHeader(lines) + "\r\n";
}

void ConvertMessage(DosFile& file, const std::string& block, uint16_t number) {
  const QwkHeader header = DecodeQwkHeader(block);
  const uint16_t area = AreaOfConference(header.conference);
  WriteIndexRecord(header, number, area);
  BatchWrite(MessageHeaderLines(header, number, area));
  WriteSummaryLine(header, number, area);
  uint32_t block_count = 0;
  if (!ParseBlockCount(header.block_count, block_count)) {
    StopConverter("Fault in length value: " + header.block_count);
  }
  ConvertBody(file, block_count);
  BatchWrite(std::string(kSeparatorLine) + "\r\n");
}

}  // namespace

void ConvertMessages() {
  MessageFile input;
  if (DosOpenRead(g_converter_files.messages, input.file) != 0) {
    StopConverter("Can't open MESSAGES.DAT");
  }
  std::string block(kQwkBlockSize, '\0');
  MustReadExact(input.file, &block[0], kQwkBlockSize);  // the packet's header block
  uint16_t number = 1;
  while (ReadBlock(input.file, block) == kQwkBlockSize) {
    if (block[0] == '\0') continue;  // not a message
    ConvertMessage(input.file, block, number);
    ++number;
  }
  MustClose(input.file);
  CloseMessageOutputs();
}
