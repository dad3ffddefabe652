// Start-up, the reader's session and shut-down.
#include "reader/menu/startup.h"

#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/version.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/folder_lock.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "platform/run_time_error.h"
#include "platform/stop_signals.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_file_steps.h"
#include "reader/console.h"
#include "reader/external_programs.h"
#include "reader/menu/main_menu.h"
#include "reader/menu/welcome_screen.h"
#include "reader/packet_loading.h"
#include "reader/packing/fido_packet.h"
#include "reader/packing/qwk_reply.h"
#include "reader/read_marks.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/reading/find_screens.h"
#include "reader/reading/read_loop.h"
#include "reader/reading_state.h"
#include "reader/replies/edit_journal.h"
#include "reader/screen_size.h"
#include "reader/settings.h"

// The saved position is used only when the new packet still holds its
// message number.
static bool ResumePositionValid() {
  return g_state.resume_valid && g_state.saved_message >= g_index.lowest &&
         g_state.saved_message <= g_index.highest;
}

// The reply store is open: from here on an end of input can run the
// shut-down.
static bool g_store_open = false;

// The lock file of the work folder: held while the reader runs, so that a
// second reader there cannot take the first one's prepared message, replies
// or reading state.
constexpr const char* kLockFileName = "VMBLOCK.VMB";

static void LockWorkFolder() {
  if (TakeFolderLock(kLockFileName) != FolderLock::kHeldElsewhere) return;
  WriteLine("Cannot start. Another reader is running in this folder.");
  StopProgram();
}

// The files an editor leaves when it is stopped with unsaved text (nano's
// EDIT.VMB.save, vim's swap file, emacs' auto-save file): named, so the
// user knows where the text may be.
static void NameEditorRescueFiles() {
  static const char* const kRescueNames[] = {"EDIT.VMB.save", "EDIT.VMB.save.1", ".EDIT.VMB.swp",
                                             "#EDIT.VMB#", "EDIT.VMB~"};
  for (const char* name : kRescueNames) {
    const std::string path = g_settings.fast_drive + name;
    if (FileOpensForReading(path))
      WriteLine("The editor left " + path + ": the text you were writing may be in it.");
  }
}

// `for_packing`: a run of vemba --pack, which asks nothing, so a message
// left from an interrupted edit waits for the next start.
static void StartUp(bool for_packing = false) {
  g_store_open = false;
  ResetReaderState();
  ResetReplyStore();
  SetDefaultSettings(g_settings);
  CheckSmallestSize();
  ShowBanner();
  LockWorkFolder();
  ReadSettingsFile(g_settings, 0, 0);
  const std::string access_image = LocatePacket();
  LoadUserRecord();
  ReadSettingsFile(g_settings, g_user.net, g_user.node);
  UpdatePageLength();
  if (FileOpensForReading("VMBSTATE.VMB")) ReadReadingState();
  LoadOrigin();
  if (g_origin_line.empty()) g_origin_line = g_settings.origin;
  CheckEditorAndPacker();
  BuildAreaTable(access_image);
  LoadMailIndex();
  OpenReplyFile();
  g_store_open = true;
  OpenBatchFile();
  LoadReadMarks(g_marks);
  if (for_packing) return;
  if (g_state.pending_import) {
    ImportPendingMessage();
    NameEditorRescueFiles();
    // What the import said stays on the screen before the welcome screen.
    DelayUntilKey(1000);
  } else {
    // An edit that never reached the editor, or one already settled.
    DropEditJournal();
  }
}

// The shut-down of Q.  `mark` keeps a pending-import mark that is on disk:
// input that ends while an edit is being read back leaves that edit to the
// next start.
static void ShutDown(ImportMark mark) {
  g_store_open = false;
  CloseReplyFile();
  WriteReadingState(mark);
  StopProgram();
}

void RunReaderSession() {
  try {
    StartUp();
    if (ResumePositionValid()) {
      ReadMessages(g_state.saved_message, g_state.saved_selector, {false, &MessageFindScreens()});
    } else {
      g_state.resume_valid = false;
      ShowWelcomeScreen();
    }
    RunMainMenu();
  } catch (const ProgramExit& stop) {
    // Standard input ran out or a stop signal arrived: the reader ends as
    // Q ends it, once the reply store is open.
    if (!stop.input_ended || !g_store_open) throw;
    ShutDown(g_state.mark_on_disk ? ImportMark::kPending : ImportMark::kNone);
  }
  ShutDown(ImportMark::kNone);
}

// The end of every run: the console and the tables put back.
static void EndRun() {
  ConsoleFlush();
  ConsoleClose();
  ReleaseFolderLock();
  ResetReaderState();
  ResetReplyStore();
  // A stop signal ends the reader only now, after its shut-down.
  RaiseArrivedStopSignal();
}

static int RunInteractive() {
  int code = 0;
  try {
    ConsoleOpen();
    PrinterOpen();
    RunReaderSession();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EndRun();
  return code;
}

// The lines the run wrote (without screen): its last line, or its last
// paragraph (the lines after the last empty one) joined by blanks, for its
// one line on standard error.
static std::vector<std::string> CapturedLines() {
  std::vector<std::string> lines(1);
  for (char c : ConsoleCapture()) {
    if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back() += c;
    }
  }
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

static std::string LastLine() {
  const std::vector<std::string> lines = CapturedLines();
  return lines.empty() ? std::string() : lines.back();
}

static std::string LastParagraph() {
  const std::vector<std::string> lines = CapturedLines();
  size_t start = lines.size();
  while (start > 0 && !lines[start - 1].empty()) --start;
  std::string paragraph;
  for (size_t k = start; k < lines.size(); ++k) paragraph += (k > start ? " " : "") + lines[k];
  return paragraph;
}

// vemba --pack: the start-up and the packer of the main menu's P, with no
// screen and no question.  0 when the packet was written, 1 when no reply
// is stored, else 2 or the run-time error's number.
static int RunPackOnly() {
  int code = kPackFailed;
  bool reported = false;
  ConsoleOpenWithoutScreen();
  try {
    StartUp(true);
    if (ReplyCount() == 0) {
      WriteStandardErrorLine("vemba: no replies are stored: nothing to pack");
      code = kNothingToPack;
      reported = true;
    } else if (g_user.qwk) {
      PackQwkReplies();
    } else {
      PackFidoReplies();
    }
  } catch (const ProgramExit& e) {
    if (e.packed) {
      WriteStandardErrorLine("vemba: " + LastLine());
      code = 0;
      reported = true;
    } else if (e.code != 0) {
      code = e.code;  // the run-time error report is on standard error
      reported = true;
    }
  }
  if (!reported) WriteStandardErrorLine("vemba: nothing was packed: " + LastParagraph());
  ConsoleUseTerminal();
  EndRun();
  return code;
}

static const char kHelpText[] =
    "Usage: vemba [--pack | --help | --version]\n"
    "The offline mail reader: run it in the directory that holds DEFAULTS.VMB.\n"
    "Without options it shows the packet and its menu.\n"
    "\n"
    "  --pack     pack the stored replies for upload, with no screen and no\n"
    "             question; exit status 0 when the packet was written, 1 when\n"
    "             no reply is stored, 2 or more when packing failed\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "See vemba(1).\n";

int RunReader(int argc, const char* const* argv) {
  const CommandLineChoice choice = ReadCommandLine("vemba", argc, argv, {"--pack", "--help", "--version"});
  int status = 0;
  if (AnswerCommonChoice(choice, "vemba", kReaderVersion, kHelpText, status)) return status;
  if (choice.option == "--pack") return RunPackOnly();
  return RunInteractive();
}
