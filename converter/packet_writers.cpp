// Buffered writing of the batch, index and summary files, and the board
// numbers file.
#include "converter/packet_writers.h"

#include <algorithm>

#include "common/kob_format.h"
#include "common/text_helpers.h"
#include "common/version.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"
#include "converter/full_fields.h"
#include "converter/thread_links.h"

namespace {

constexpr size_t kIndexBlockSize = 128;
// Text is handed to the files in pieces about this big; the index's whole
// blocks wait likewise, so every file is written in a few large calls.
constexpr size_t kFlushSize = 256 * 1024;
constexpr size_t kIndexFlushSize = 512 * kIndexBlockSize;

struct WriterState {
  uint64_t batch_written = 0;  // bytes handed to the file
  std::string batch_pending;
  std::string summary_pending;
  std::string index_pending;  // records not yet written; only whole blocks are
  std::vector<std::pair<size_t, FullFields>> full_fields;  // by position, ascending
};

WriterState g_writer;

void WriteText(Output which, const std::string& text) {
  MustWrite(OutputFile(which), text);
  if (which == Output::kBatch) g_writer.batch_written += text.size();
}

void WritePending(Output which, std::string& pending) {
  if (pending.empty()) return;
  WriteText(which, pending);
  pending.clear();
}

// Text goes to the file once enough has gathered; a large text goes at once
// rather than be copied.
void Gather(Output which, std::string& pending, const std::string& text) {
  if (pending.size() + text.size() < kFlushSize) {
    pending += text;
    return;
  }
  WritePending(which, pending);
  WriteText(which, text);
}

}  // namespace

std::string BatchOpeningText() {
  const std::string name = std::string("VEMBQWK ") + kConverterVersion + " - QWK to KOB converter";
  return std::string("=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n") +
         "= " + FitToWidth(" " + name, 37) + " =\r\n" + kSeparatorLine + "\r\n";
}

std::string SummaryPreface() {
  return std::string("Converted by VEMBQWK ") + kConverterVersion + "\r\n\r\n\r\n" +
         kSummaryHeading + "\r\n\r\n";
}

void OpenMessageOutputs() {
  g_writer = WriterState{};
  CreateOutput(Output::kBatch);
  CreateOutput(Output::kIndex);
  CreateOutput(Output::kSummary);
  BatchWrite(BatchOpeningText());
  SummaryWrite(SummaryPreface());
}

void CloseMessageOutputs() {
  WritePending(Output::kBatch, g_writer.batch_pending);
  WritePending(Output::kSummary, g_writer.summary_pending);
  // The last block is filled up with 1Ah.
  const size_t partial = g_writer.index_pending.size() % kIndexBlockSize;
  if (partial > 0) g_writer.index_pending.append(kIndexBlockSize - partial, '\x1a');
  WritePending(Output::kIndex, g_writer.index_pending);
  CloseOutput(Output::kBatch);
  CloseOutput(Output::kIndex);
  CloseOutput(Output::kSummary);
}

void ReopenMessageOutputs() {
  for (Output which : {Output::kBatch, Output::kIndex, Output::kSummary}) MustClose(OutputFile(which));
  OpenMessageOutputs();
}

void BatchWrite(const std::string& text) { Gather(Output::kBatch, g_writer.batch_pending, text); }

uint64_t BatchOffset() { return g_writer.batch_written + g_writer.batch_pending.size(); }

// The records run on across the 128-byte blocks of the file.
void IndexAppend(const std::string& records) {
  std::string& pending = g_writer.index_pending;
  pending += records;
  if (pending.size() < kIndexFlushSize) return;
  const size_t whole = pending.size() - pending.size() % kIndexBlockSize;
  MustWrite(OutputFile(Output::kIndex), pending.data(), whole);
  pending.erase(0, whole);
}

void SummaryWrite(const std::string& text) { Gather(Output::kSummary, g_writer.summary_pending, text); }

void WriteBoardNumbers(const std::vector<BoardMessage>& messages) {
  std::string records(messages.size() * 4, '\0');
  for (size_t k = 0; k < messages.size(); ++k) PutLong(records, k * 4, messages[k].number);
  DosFile& file = CreateOutput(Output::kBoardNumbers);
  MustWrite(file, records);
  CloseOutput(Output::kBoardNumbers);
}

void KeepFullFields(const std::vector<std::pair<size_t, FullFields>>& fields) {
  g_writer.full_fields.insert(g_writer.full_fields.end(), fields.begin(), fields.end());
}

void WriteFullHeaders(const std::vector<ThreadLinks>& threads) {
  bool needed = !g_writer.full_fields.empty();
  std::vector<FullHeaderRecord> records(threads.size());
  for (size_t k = 0; k < threads.size(); ++k) {
    const ThreadLinks& links = threads[k];
    records[k].answer_count = static_cast<uint16_t>(std::min<uint32_t>(links.answer_count, 0xFFFF));
    records[k].next_answer = static_cast<uint16_t>(links.next_answer);
    records[k].previous_answer = static_cast<uint16_t>(links.previous_answer);
    if (links.answer_count > 1) needed = true;
  }
  if (!needed) return;
  std::vector<FullHeaderFields> fields(threads.size());
  for (const auto& kept : g_writer.full_fields) {
    if (kept.first >= records.size()) continue;
    fields[kept.first] = kept.second.fields;
    records[kept.first].extended_lines = kept.second.extended_lines;
  }
  DosFile& file = CreateOutput(Output::kFullHeaders);
  MustWrite(file, EncodeFullHeaderFile(records, fields));
  CloseOutput(Output::kFullHeaders);
}
