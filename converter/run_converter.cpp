// The converter's main sequence.
#include "converter/run_converter.h"

#include <string>

#include "common/command_line.h"
#include "common/version.h"
#include "converter/board_text_copy.h"
#include "converter/control_file.h"
#include "converter/converter_console.h"
#include "converter/converter_exit.h"
#include "converter/converter_settings.h"
#include "converter/converter_state.h"
#include "converter/end_mark_area.h"
#include "converter/message_conversion.h"
#include "converter/output_files.h"
#include "converter/packet_writers.h"
#include "converter/pattern_delete.h"
#include "converter/qwk_input.h"
#include "converter/qwk_user_file.h"
#include "platform/program_exit.h"
#include "platform/run_time_error.h"

namespace {

// Carries out one conversion as a fixed sequence of steps that hand their results on through
// shared converter state, not arguments. RunConverter resets that state, runs the sequence and
// turns a ProgramExit thrown on the way into the exit code. The command line entry answers help
// and version itself and otherwise starts a run.
void ConvertPacket() {
  ConverterWriteLine(std::string("VEMBQWK ") + kConverterVersion);
  ConverterWriteLine("");
  ReadConverterSettings();
  FormFileNames();
  PrepareOutputs();
  OpenQwkInput();
  ReadControlFile();
  CopyBoardTexts();
  MoveEndMarkConference();
  WriteAreaList();
  WriteUserFile();
  OpenMessageOutputs();
  ConvertMessages();
  CommitOutputs();
  // Nothing is deleted before the new packet is in place.
  if (g_converter_settings.qwk_tidy) {
    DeleteOtherPackets();
    TidyQwkInput();
  }
}

}  // namespace

int RunConverter() {
  // A second call in the same process must not see settings, archive members or outputs of the one
  // before.
  ResetConverterState();
  ResetQwkInput();
  ResetOutputs();
  SetRunTimeErrorHook(WriteDosErrorText);
  int code = 0;
  try {
    ConvertPacket();
  } catch (const ProgramExit& stop) {
    code = stop.code;
    // A stop discards the outputs whatever its code, 0 included.
    DiscardOutputs();
  }
  // Reached after success and after a stop alike, since a stop can leave the archive open.
  ResetQwkInput();
  ConverterFlush();
  SetRunTimeErrorHook(nullptr);
  return code;
}

namespace {

const char kHelpText[] =
    "Usage: vembqwk [--help | --version]\n"
    "Converts the QWK packet a board sends (BBSID.QWK, or its unpacked\n"
    "CONTROL.DAT and MESSAGES.DAT) into a KOB packet for vemba, as the\n"
    "settings in DEFAULTS.VMB of the current directory say.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "See vembqwk(1).\n";

}  // namespace

int RunConverterCommandLine(int argc, const char* const* argv) {
  const CommandLineChoice choice = ReadCommandLine("vembqwk", argc, argv, {"--help", "--version"});
  int status = 0;
  // True once the choice is answered, with `status` set; no conversion is started then.
  if (AnswerCommonChoice(choice, "vembqwk", kConverterVersion, kHelpText, status)) return status;
  return RunConverter();
}
