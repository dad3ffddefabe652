// The run's KOB files created under temporary names, then committed into
// place together or removed.
#include "converter/output_files.h"

#include "common/board_texts.h"
#include "common/kob_full_headers.h"
#include "common/packet_commit.h"
#include "converter/converter_state.h"
#include "platform/run_time_error.h"

namespace {

struct StagedOutput {
  DosFile file;
  bool created = false;
};

StagedOutput g_outputs[kOutputCount];
// The board's text files staged, in order: the n-th under temporary n.
std::vector<std::string> g_texts;
bool g_marked = false;  // the commit is marked: the outputs are the packet

StagedOutput& Staged(Output which) { return g_outputs[static_cast<int>(which)]; }

const std::string& Drive() { return g_converter_settings.drive; }

}  // namespace

const std::vector<std::string>& OutputNames() {
  static const std::vector<std::string> kNames = {kBoardTextListName, "QWKNUMQ.KOB",  kFullHeaderFileName,
                                                  "AREASQ.KOB",       "USERQ.KOB",    "MAILQIDX.KOB",
                                                  "BATQMAIL.KOB",     "SUMMARYQ.KOB"};
  return kNames;
}

std::string OutputName(Output which) { return Drive() + OutputNames()[static_cast<size_t>(which)]; }

std::string OutputTemporaryName(Output which) {
  return Drive() + PacketTemporaryName(OutputNames()[static_cast<size_t>(which)]);
}

void PrepareOutputs() {
  FinishPacketCommit(Drive());
  RemoveUnmarkedFiles(Drive(), OutputNames());
}

DosFile& CreateOutput(Output which) {
  StagedOutput& out = Staged(which);
  if (out.file.IsOpen()) DosClose(out.file);
  MustCreate(OutputTemporaryName(which), out.file);
  out.created = true;
  return out.file;
}

DosFile& OutputFile(Output which) { return Staged(which).file; }

void CloseOutput(Output which) {
  DosFile& file = Staged(which).file;
  // The commit already keeps a stopped run from leaving a half-written
  // packet.  The flush to disk guards only against a power cut, and that
  // matters only when QWKTIDY deletes the QWK input after the run: without
  // QWKTIDY the input stays, and running the converter again mends the
  // packet, so the flush is made only with QWKTIDY (before the input is
  // deleted).
  if (g_converter_settings.qwk_tidy) {
    int error = DosCommit(file);
    if (error != 0) RunTimeError(error, file.path);
  }
  MustClose(file);
}

void StageBoardText(const std::string& name, const std::string& bytes) {
  g_texts.push_back(name);
  const std::string temporary = Drive() + BoardTextTemporaryName(g_texts.size());
  DosFile file;
  MustCreate(temporary, file);
  MustWrite(file, bytes);
  if (g_converter_settings.qwk_tidy) {
    int error = DosCommit(file);
    if (error != 0) RunTimeError(error, file.path);
  }
  MustClose(file);
}

void CommitOutputs() {
  std::vector<std::string> names;
  for (int k = 0; k < kOutputCount; ++k) {
    const Output which = static_cast<Output>(k);
    const std::string& name = OutputNames()[static_cast<size_t>(k)];
    if (Staged(which).created) {
      names.push_back(name);
    } else if (DosFileExists(OutputName(which))) {
      names.push_back(RemovalMarkEntry(name));  // an output this run did without
    }
  }
  for (size_t k = 0; k < g_texts.size(); ++k) names.push_back(BoardTextMarkEntry(g_texts[k], k + 1));
  MarkPacketCommit(Drive(), names, g_converter_settings.qwk_tidy);
  g_marked = true;
  FinishPacketCommit(Drive());
  for (StagedOutput& out : g_outputs) out.created = false;
  g_texts.clear();
  g_marked = false;
}

void DiscardOutputs() {
  for (int k = 0; k < kOutputCount; ++k) {
    const Output which = static_cast<Output>(k);
    StagedOutput& out = Staged(which);
    if (out.file.IsOpen()) DosClose(out.file);
    if (out.created && !g_marked) DosDelete(OutputTemporaryName(which));
    out.created = false;
  }
  for (size_t k = 0; k < g_texts.size() && !g_marked; ++k) DosDelete(Drive() + BoardTextTemporaryName(k + 1));
  g_texts.clear();
  g_marked = false;
}

void ResetOutputs() {
  for (StagedOutput& out : g_outputs) {
    if (out.file.IsOpen()) DosClose(out.file);
    out = StagedOutput{};
  }
  g_texts.clear();
  g_marked = false;
}
