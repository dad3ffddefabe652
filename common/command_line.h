// The command line of both programs: without arguments they run as they
// always have; `--help`, `--version` and a program's own options are the
// only arguments they take.
#pragma once

#include <string>
#include <vector>

// What the command line asks for: `option` is "" (no argument: the usual
// run) or one of the options offered; with `refused` the arguments are not
// understood and `complaint` is the one line to write on standard error.
struct CommandLineChoice {
  std::string option;
  bool refused = false;
  std::string complaint;
};

// Reads argv[1..]: at most one argument, which must be one of `options`.
CommandLineChoice ReadCommandLine(const std::string& program, int argc, const char* const* argv,
                                  const std::vector<std::string>& options);

// The exit status for a command line that is not understood.
constexpr int kCommandLineRefused = 2;

// Answers what both programs answer alike: a refused command line (its
// complaint on standard error), `--help` (`help` on standard output) and
// `--version` ("program version").  True when it answered, with the exit
// status in `status`; false for the usual run or a program's own option.
bool AnswerCommonChoice(const CommandLineChoice& choice, const std::string& program, const char* version,
                        const char* help, int& status);
