// The packers' shared start, failure path, reply-store clearing and packer
// run.
#include "reader/packing/packing_end.h"

#include "platform/program_exit.h"
#include "platform/run_time_error.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/external_programs.h"
#include "reader/packing/earlier_archive.h"
#include "reader/reader_state.h"
#include "reader/reading_state.h"

bool NothingToPack() {
  ClearScreen();
  WriteLine("Packing messages");
  NewLine();
  if (ReplyCount() > 0) return false;
  WriteLine("No messages to pack");
  Delay(1000);
  return true;
}

namespace {

void SayNothingPacked() { WriteLine("Nothing was packed: your replies are still stored."); }

}  // namespace

void StopWithNothingPacked() {
  SayNothingPacked();
  StopProgram();
}

void DiscardOutput(OutputFile& out) {
  OutputDiscard(out);
  SayNothingPacked();
}

void AbandonPacking(OutputFile& out, int dos_error) {
  const std::string path = out.path;
  DiscardOutput(out);
  RunTimeError(dos_error, path);
}

std::string PackingTemporary() { return g_settings.fast_drive + "VMBPACK.$$$"; }

void PutOutputInPlace(OutputFile& out, const std::string& path) {
  int error = DosRename(out.path, path);
  if (error != 0) AbandonPacking(out, error);
}

void WriteWholeOutput(OutputFile& out, const std::string& path,
                      const std::function<void()>& write_body) {
  if (!OutputCreate(out, PackingTemporary())) AbandonPacking(out, out.error);
  try {
    write_body();
  } catch (const ProgramExit&) {
    DiscardOutput(out);
    throw;
  }
  int error = OutputFinish(out);
  if (error != 0) AbandonPacking(out, error);
  PutOutputInPlace(out, path);
}

void ClearReplyStore(const std::vector<std::string>& packed_texts, const std::string& packed_path) {
  try {
    // The reply file goes first: a run stopped after it leaves at most
    // some packed texts behind, never records whose texts are gone.
    ShutReplyFile();
    MustDelete(ReplyFileName());
    // A text file that cannot be deleted only takes up its name.
    for (const std::string& path : packed_texts) DosDelete(path);
    WriteReadingState(ImportMark::kNone);
  } catch (const ProgramExit&) {
    WriteLine("Your replies are in " + packed_path);
    throw;
  }
}

void RunPackerAndEnd(const std::string& archive_path, const std::string& packed_path,
                     const std::vector<std::string>& kept_lines, bool keep_earlier) {
  // The packing report above stays on the screen to be read.
  NewLine();
  WriteLine("Compressing replies");
  bool packed = !keep_earlier || KeepEarlierArchive(archive_path);
  if (packed) {
    // An archive of this name may be there from before (the FidoNet name
    // comes back every week): only an archive the packer made or changed
    // holds the packed file, which until then is the replies' only copy.
    const FileStamp before = DosFileStamp(archive_path);
    int exit_status = 0;
    SuspendReplyFile();
    packed = RunCommand(ExpandCommand(g_settings.packer, archive_path, packed_path), &exit_status);
    ResumeReplyFile();
    if (packed && exit_status != 0) {
      WriteLine("The packer ended with exit status " + std::to_string(exit_status) + ".");
      packed = false;
    }
    const FileStamp after = DosFileStamp(archive_path);
    if (packed && (!after.exists || SameFileStamp(before, after))) packed = false;
  }
  if (packed) {
    WriteLine("Upload the file " + archive_path + " to the bulletin board.");
    NewLine();
    DosDelete(packed_path);
    throw ProgramExit{0, false, true};  // the planned end, with the packet written
  }
  NewLine();
  WriteLine("ERROR in packing messages.");
  NewLine();
  for (const std::string& line : kept_lines) WriteLine(line);
  StopProgram();
}
