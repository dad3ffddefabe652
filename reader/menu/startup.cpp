// Start-up, the reader's session and shut-down.
#include "reader/menu/startup.h"

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/folder_lock.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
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
#include "reader/read_marks.h"
#include "reader/reader_state.h"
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

static void StartUp() {
  g_store_open = false;
  ResetReaderState();
  ResetReplyStore();
  SetDefaultSettings(g_settings);
  ShowBanner();
  LockWorkFolder();
  ReadSettingsFile(g_settings, 0, 0);
  LocatePacket();
  LoadUserRecord();
  ReadSettingsFile(g_settings, g_user.net, g_user.node);
  UpdatePageLength();
  if (FileOpensForReading("VMBSTATE.VMB")) ReadReadingState();
  LoadOrigin();
  if (g_origin_line.empty()) g_origin_line = g_settings.origin;
  CheckEditorAndPacker();
  TakeClockSnapshot();
  BuildAreaTable();
  LoadMailIndex();
  OpenReplyFile();
  g_store_open = true;
  OpenBatchFile();
  LoadReadMarks(g_marks);
  if (g_state.pending_import) {
    ImportPendingMessage();
  } else {
    // An edit that never reached the editor, or one already settled.
    DropEditJournal();
  }
}

// The shut-down of Q.  `keep_mark` keeps a pending-import mark that is on
// disk: input that ends while an edit is being read back leaves that edit
// to the next start.
static void ShutDown(bool keep_mark) {
  g_store_open = false;
  CloseReplyFile();
  WriteReadingState(keep_mark);
  StopProgram();
}

void RunReaderSession() {
  try {
    StartUp();
    if (ResumePositionValid()) {
      ReadMessages(g_state.saved_message, g_state.saved_selector);
    } else {
      g_state.resume_valid = false;
      ShowWelcomeScreen();
    }
    RunMainMenu();
  } catch (const ProgramExit& stop) {
    // Standard input ran out or a stop signal arrived: the reader ends as
    // Q ends it, once the reply store is open.
    if (!stop.input_ended || !g_store_open) throw;
    ShutDown(g_state.mark_on_disk);
  }
  ShutDown(false);
}

int RunReader() {
  int code = 0;
  try {
    ConsoleOpen();
    PrinterOpen();
    RunReaderSession();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  ConsoleFlush();
  ConsoleClose();
  ReleaseFolderLock();
  ResetReaderState();
  ResetReplyStore();
  // A stop signal ends the reader only now, after its shut-down.
  RaiseArrivedStopSignal();
  return code;
}
