// Reading the few options of the programs' command lines.
#include "common/command_line.h"

#include <algorithm>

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
  const std::string wrong = known ? std::string(argv[2]) : first;
  choice.complaint = program + ": " + (known ? "unexpected argument" : "unknown option") + " '" +
                     wrong + "' (" + program + " --help lists the options)";
  return choice;
}
