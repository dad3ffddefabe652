// Reading the few options of the programs' command lines.
#include "common/command_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/run_time_error.h"

// Turns the arguments into a CommandLineChoice without printing anything; AnswerCommonChoice then
// takes that choice and does the writing. A caller goes on to its own work only when the second
// returns false, and otherwise has its exit status in `status`.
CommandLineChoice ReadCommandLine(const std::string& program, int argc, const char* const* argv,
                                  const std::vector<std::string>& options) {
  CommandLineChoice choice;
  if (argc <= 1) return choice;
  const std::string first = argv[1];
  const bool known = std::find(options.begin(), options.end(), first) != options.end();
  if (known && argc == 2) {
    choice.option = first;
    return choice;
  }
  choice.refused = true;
  // The complaint quotes the argument at fault: "--help x" gives unexpected argument 'x', while "x
  // --help" gives unknown option 'x'.
  const std::string wrong = known ? std::string(argv[2]) : first;
  choice.complaint = program + ": " + (known ? "unexpected argument" : "unknown option") + " '" +
                     wrong + "' (" + program + " --help lists the options)";
  return choice;
}

bool AnswerCommonChoice(const CommandLineChoice& choice, const std::string& program, const char* version,
                        const char* help, int& status) {
  status = 0;
  if (choice.refused) {
    WriteStandardErrorLine(choice.complaint);
    status = kCommandLineRefused;
  } else if (choice.option == "--help") {
    std::fputs(help, stdout);
  } else if (choice.option == "--version") {
    std::fputs((program + " " + version + "\n").c_str(), stdout);
  } else {
    return false;
  }
  return true;
}
