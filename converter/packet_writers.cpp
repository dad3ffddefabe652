#include "converter/packet_writers.h"

#include "common/kob_format.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"

namespace {

constexpr size_t kIndexBlockSize = 128;
// Text is handed to the files in pieces about this big; the index's whole
// blocks wait likewise, so every file is written in a few large calls.
constexpr size_t kFlushSize = 256 * 1024;
constexpr size_t kIndexFlushSize = 512 * kIndexBlockSize;

struct WriterState {
  uint32_t batch_written = 0;  // bytes handed to the file (the count wraps as the offsets do)
  std::string batch_pending;
  std::string summary_pending;
  std::string index_block;    // 128 bytes, 1Ah where nothing is stored yet
  size_t index_fill = 0;
  std::string index_pending;  // whole blocks not yet written
};

WriterState g_writer;

void WritePending(Output which, std::string& pending) {
  if (pending.empty()) return;
  MustWrite(OutputFile(which), pending);
  if (which == Output::kBatch) g_writer.batch_written += static_cast<uint32_t>(pending.size());
  pending.clear();
}

void ResetIndexBlock() {
  g_writer.index_block.assign(kIndexBlockSize, '\x1a');
  g_writer.index_fill = 0;
}

}  // namespace

std::string BatchOpeningText() {
  const std::string name = std::string("VEMBQWK ") + kConverterVersion + " - QWK to KOB converter";
  return std::string("=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n") +
         "= " + FixedWidth(" " + name, 37) + " =\r\n" + kSeparatorLine + "\r\n";
}

std::string SummaryPreface() {
  return std::string("Converted by VEMBQWK ") + kConverterVersion + "\r\n\r\n\r\n" +
         kSummaryHeading + "\r\n\r\n";
}

void OpenMessageOutputs() {
  g_writer = WriterState{};
  CreateOutput(Output::kBatch);
  CreateOutput(Output::kIndex);
  ResetIndexBlock();
  CreateOutput(Output::kSummary);
  BatchWrite(BatchOpeningText());
  SummaryWrite(SummaryPreface());
}

void CloseMessageOutputs() {
  WritePending(Output::kBatch, g_writer.batch_pending);
  WritePending(Output::kSummary, g_writer.summary_pending);
  if (g_writer.index_fill > 0) g_writer.index_pending += g_writer.index_block;
  WritePending(Output::kIndex, g_writer.index_pending);
  ResetIndexBlock();
  CloseOutput(Output::kBatch);
  CloseOutput(Output::kIndex);
  CloseOutput(Output::kSummary);
}

void BatchWrite(const std::string& text) {
  g_writer.batch_pending += text;
  BatchWritten();
}

std::string& BatchText() { return g_writer.batch_pending; }

void BatchWritten() {
  if (g_writer.batch_pending.size() >= kFlushSize) WritePending(Output::kBatch, g_writer.batch_pending);
}

uint32_t BatchOffset() {
  return g_writer.batch_written + static_cast<uint32_t>(g_writer.batch_pending.size());
}

void IndexAppendByte(uint8_t byte) {
  g_writer.index_block[g_writer.index_fill++] = static_cast<char>(byte);
  if (g_writer.index_fill == kIndexBlockSize) {
    g_writer.index_pending += g_writer.index_block;
    ResetIndexBlock();
    if (g_writer.index_pending.size() >= kIndexFlushSize) WritePending(Output::kIndex, g_writer.index_pending);
  }
}

void IndexAppend(const std::string& bytes) {
  for (char c : bytes) IndexAppendByte(static_cast<uint8_t>(c));
}

void SummaryWrite(const std::string& text) {
  g_writer.summary_pending += text;
  if (g_writer.summary_pending.size() >= kFlushSize) WritePending(Output::kSummary, g_writer.summary_pending);
}
