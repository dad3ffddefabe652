// One run of messages converted into its batch text, index records, summary
// lines and console lines.
#include "converter/message_run.h"

#include "common/kob_format.h"
#include "common/name_case.h"
#include "converter/body_lines.h"
#include "converter/converter_console.h"
#include "converter/converter_state.h"
#include "converter/extended_headers.h"
#include "converter/qwk_header.h"

namespace {

// What the conversion of one message works in, kept from one message to
// the next so that its texts keep their room.
struct MessageWork {
  QwkHeader header;
  BatchHeader lines;
  std::string line;
  std::string converted;  // a UTF-8 message's blocks in CP 437
};

// A UTF-8 message (`block_count` blocks at `block`) turned into CP 437 in
// `work.converted`: its addressee, sender and subject, and its text, which
// then takes as many whole blocks as it needs.
const char* Cp437Copy(MessageWork& work, const char* block, uint32_t block_count) {
  std::string& copy = work.converted;
  copy.assign(block, kQwkBlockSize);
  for (size_t field : {kQwkToOffset, kQwkFromOffset, kQwkSubjectOffset})
    copy.replace(field, kQwkNameWidth, Utf8FieldToCp437(block + field, kQwkNameWidth));
  if (block_count >= 2) copy += Utf8TextToCp437(block + kQwkBlockSize, (block_count - 1) * kQwkBlockSize);
  return copy.data();
}

void AddIndexRecord(MessageRun& run, const QwkHeader& header, uint16_t number, uint16_t area) {
  MailIndexEntry entry;
  entry.number = number;
  entry.area = area;
  entry.to_user = SameNameIgnoringCase(header.to, g_board.user_name) ? 1 : 0;
  entry.offset = static_cast<uint32_t>(run.batch.size());
  run.index += EncodeIndexRecord(entry);
}

void AddSummaryLine(MessageRun& run, MessageWork& work, uint16_t number, const std::string& area_name,
                    bool shown) {
  std::string& line = work.line;
  line.clear();
  AppendSummaryLine(line, number, area_name, work.header.from, work.header.subject);
  run.summary += line;
  if (!shown) return;
  // On the console without its CR LF, which the console's own line end
  // takes the place of.
  ConverterConsoleLine(run.console, line.data(), line.size() - 2);
}

// The four header lines and the empty line after them.
void AddHeaderLines(MessageRun& run, MessageWork& work, uint16_t number, uint16_t area,
                    const std::string& area_name, const ThreadLinks& links) {
  const QwkHeader& header = work.header;
  BatchHeader& lines = work.lines;
  lines.thread_text.clear();
  AppendThreadText(lines.thread_text, links);
  lines.to = header.to;
  lines.from = header.from;
  lines.subject = header.subject;
  lines.number = number;
  lines.date_text = header.date_text;
  const QwkStatus status = StatusOf(header.status);
  lines.status = status.kind;
  lines.received = status.received;
  lines.area_name = area_name;
  lines.area_number = area;
  AppendBatchHeader(run.batch, lines);
  run.batch += "\r\n";
}

// The text blocks after the header, then the separator.
void AddBody(MessageRun& run, const char* header_block, uint32_t block_count) {
  if (block_count >= 2) {
    AppendBodyLines(header_block + kQwkBlockSize, (block_count - 1) * size_t{kQwkBlockSize}, run.batch);
  }
  run.batch += kSeparatorLine;
  run.batch += "\r\n";
}

}  // namespace

void ConvertMessageRun(const PacketTables& tables, MessageRun& run) {
  const ConferenceIndex& conferences = tables.conferences;
  const std::vector<ThreadLinks>& threads = tables.threads;
  run.batch.clear();
  run.index.clear();
  run.summary.clear();
  run.console.clear();
  run.full_fields.clear();
  run.batch.reserve(run.input_size + run.input_size / 4);
  MessageWork work;
  uint16_t number = run.first_number;
  for (size_t k = 0; k < run.messages.size(); ++k, ++number) {
    const MessageSpan& span = run.messages[k];
    const bool whole = !(run.unfinished && k + 1 == run.messages.size());
    const char* block = run.bytes + (span.header - run.input_start);
    uint32_t block_count = span.block_count;
    if (IsUtf8Message(tables.headers.utf8, span.header)) {
      block = Cp437Copy(work, block, whole ? block_count : 1);
      if (whole) block_count = static_cast<uint32_t>(work.converted.size() / kQwkBlockSize);
    }
    DecodeQwkHeader(block, work.header);
    const uint16_t area = AreaOfConference(conferences, work.header.conference);
    const std::string& area_name = ConferenceNameOf(conferences, area);
    AddIndexRecord(run, work.header, number, area);
    const size_t position = run.first_position + k;
    AddSummaryLine(run, work, number, area_name, position >= tables.console_from);
    AddHeaderLines(run, work, number, area, area_name,
                   position < threads.size() ? threads[position] : ThreadLinks{});
    const size_t text_size = whole && block_count >= 2 ? (block_count - 1) * size_t{kQwkBlockSize} : 0;
    FullFields full = FindFullFields(work.header, LongFieldsOf(tables.headers, span.header),
                                     block + kQwkBlockSize, text_size);
    if (full.fields.Any() || full.extended_lines > 0) run.full_fields.emplace_back(position, std::move(full));
    if (!whole) break;
    AddBody(run, block, block_count);
  }
}
