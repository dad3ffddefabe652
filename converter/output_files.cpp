// The run's KOB files created under temporary names, then renamed into place
// or removed.
#include "converter/output_files.h"

#include "converter/converter_state.h"
#include "platform/program_exit.h"

namespace {

struct StagedOutput {
  DosFile file;
  bool created = false;
};

StagedOutput g_outputs[kOutputCount];
bool g_committing = false;

StagedOutput& Staged(Output which) { return g_outputs[static_cast<int>(which)]; }

}  // namespace

std::string OutputName(Output which) {
  switch (which) {
    case Output::kAreas: return g_converter_files.areas;
    case Output::kUser: return g_converter_files.user;
    case Output::kIndex: return g_converter_files.index;
    case Output::kBatch: return g_converter_files.batch;
    case Output::kSummary: return g_converter_files.summary;
    case Output::kBoardNumbers: return g_converter_files.board_numbers;
  }
  return "";
}

std::string OutputTemporaryName(Output which) {
  std::string name = OutputName(which);  // always ends in ".KOB"
  return name.substr(0, name.size() - 4) + ".$$$";
}

DosFile& CreateOutput(Output which) {
  StagedOutput& out = Staged(which);
  MustCreate(OutputTemporaryName(which), out.file);
  out.created = true;
  return out.file;
}

DosFile& OutputFile(Output which) { return Staged(which).file; }

void CloseOutput(Output which) {
  DosFile& file = Staged(which).file;
  // The rename into place already keeps a killed run from leaving a
  // half-written packet.  The flush to disk guards only against a power cut,
  // and that matters only when QWKTIDY deletes the QWK input after the run:
  // without QWKTIDY the input stays, and running the converter again mends
  // the packet, so the flush is made only with QWKTIDY (before the input
  // is deleted).
  if (g_converter_settings.qwk_tidy) {
    int error = DosCommit(file);
    if (error != 0) RunTimeError(error);
  }
  MustClose(file);
}

void CommitOutputs() {
  g_committing = true;
  // The old packet goes first: a run stopped part way then leaves a packet
  // with a file missing, which the reader refuses, never old and new files
  // side by side, which it would take for one packet.
  for (int k = 0; k < kOutputCount; ++k) {
    int error = DosDelete(OutputName(static_cast<Output>(k)));
    if (error != 0 && error != kDosFileNotFound) RunTimeError(error);
  }
  for (int k = 0; k < kOutputCount; ++k) {
    const Output which = static_cast<Output>(k);
    MustRename(OutputTemporaryName(which), OutputName(which));
    Staged(which).created = false;
  }
  g_committing = false;
}

void DiscardOutputs() {
  for (int k = 0; k < kOutputCount; ++k) {
    const Output which = static_cast<Output>(k);
    StagedOutput& out = Staged(which);
    if (out.file.IsOpen()) DosClose(out.file);
    if (out.created) DosDelete(OutputTemporaryName(which));
    if (g_committing) DosDelete(OutputName(which));
    out.created = false;
  }
  g_committing = false;
}

void ResetOutputs() {
  for (StagedOutput& out : g_outputs) {
    if (out.file.IsOpen()) DosClose(out.file);
    out = StagedOutput{};
  }
  g_committing = false;
}
