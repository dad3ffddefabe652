/*
 * Takes one reader session from start-up through the main menu to shut-down and turns its end into
 * an exit code. The steps work on shared globals, so start-up fills the settings, user record and
 * mail index before the session checks whether reading can resume. The session ends by throwing
 * ProgramExit, which RunReader catches, so the console is still flushed and closed when start-up
 * itself stops the program.
 */
#include "reader/startup.h"

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/external_programs.h"
#include "reader/main_menu.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "reader/reading_state.h"
#include "reader/settings.h"

void StopProgram() { throw ProgramExit{0}; }

void TakeClockSnapshot() {
  LocalTime now = PlatformNow();
  g_clock.year = now.year;
  g_clock.month = now.month;
  g_clock.day = now.day;
  g_clock.weekday = static_cast<uint16_t>(now.weekday + 1);
  g_clock.hour = now.hour;
  g_clock.minute = now.minute;
  g_clock.second = now.second;
}

// The saved position is used only when the new packet still holds its
// message number.
static bool ResumePositionValid() {
  return g_state.resume_valid && g_state.saved_message >= g_index.lowest &&
         g_state.saved_message <= g_index.highest;
}

static void StartUp() {
  ResetReaderState();
  SetDefaultSettings(g_settings);
  ShowBanner();
  ReadSettingsFile(g_settings, 0, 0);
  LocatePacket();
  LoadUserRecord();
  // The user record now gives the net and node, so ORIGIN lines for this board can match; the
  // first pass compared them with 0/0.
  ReadSettingsFile(g_settings, g_user.net, g_user.node);
  if (FileOpensForReading("VMBSTATE.VMB")) ReadReadingState();
  LoadOrigin();
  if (g_origin_line.empty()) g_origin_line = g_settings.origin;
  CheckEditorAndPacker();
  TakeClockSnapshot();
  BuildAreaTable();
  LoadMailIndex();
  OpenReplyFile();
  OpenBatchFile();
  if (g_state.pending_import) ImportPreparedMessage();
}

static void ShutDown() {
  CloseReplyFile();
  // The state has to be saved before StopProgram, which throws and so lets nothing after it run.
  WriteReadingState(false);
  StopProgram();
}

void RunReaderSession() {
  StartUp();
  if (ResumePositionValid()) {
    ReadMessages(g_state.saved_message, g_state.saved_selector);
  } else {
    g_state.resume_valid = false;
    ShowWelcomeScreen();
  }
  RunMainMenu();
  ShutDown();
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
  ResetReaderState();
  return code;
}
