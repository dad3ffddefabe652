#include "converter/packet_writers.h"

#include "common/kob_format.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"

namespace {

constexpr size_t kIndexBlockSize = 128;
constexpr size_t kFlushSize = 4096;  // text is handed to the file in pieces this big

struct WriterState {
  uint32_t batch_offset = 0;
  std::string batch_pending;
  std::string summary_pending;
  std::string index_block;  // 128 bytes, 1Ah where nothing is stored yet
  size_t index_fill = 0;
};

WriterState g_writer;

void WritePending(Output which, std::string& pending) {
  if (pending.empty()) return;
  MustWrite(OutputFile(which), pending);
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
  if (g_writer.index_fill > 0) MustWrite(OutputFile(Output::kIndex), g_writer.index_block);
  ResetIndexBlock();
  CloseOutput(Output::kBatch);
  CloseOutput(Output::kIndex);
  CloseOutput(Output::kSummary);
}

void BatchWrite(const std::string& text) {
  g_writer.batch_pending += text;
  g_writer.batch_offset += static_cast<uint32_t>(text.size());
  if (g_writer.batch_pending.size() >= kFlushSize) WritePending(Output::kBatch, g_writer.batch_pending);
}

uint32_t BatchOffset() { return g_writer.batch_offset; }

void IndexAppendByte(uint8_t byte) {
  g_writer.index_block[g_writer.index_fill++] = static_cast<char>(byte);
  if (g_writer.index_fill == kIndexBlockSize) {
    MustWrite(OutputFile(Output::kIndex), g_writer.index_block);
    ResetIndexBlock();
  }
}

void IndexAppend(const std::string& bytes) {
  for (char c : bytes) IndexAppendByte(static_cast<uint8_t>(c));
}

void SummaryWrite(const std::string& text) {
  g_writer.summary_pending += text;
  if (g_writer.summary_pending.size() >= kFlushSize) WritePending(Output::kSummary, g_writer.summary_pending);
}
