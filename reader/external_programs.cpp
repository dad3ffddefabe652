// The editor and the packer: command templates, finding the programs and
// the packet files on disk, and running a child program.
#include "reader/external_programs.h"

#include <vector>

#include "platform/dir_search.h"
#include "platform/program_exit.h"
#include "platform/program_start.h"
#include "reader/console.h"
#include "reader/reader_state.h"

namespace {

// The program name of a template: the text before its first blank, empty
// when the template has no blank.
std::string ProgramPart(const std::string& command) {
  size_t blank = command.find(' ');
  return blank == std::string::npos ? std::string() : command.substr(0, blank);
}

// Blank-separated words; a run of blanks separates two words.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

// The PATH candidates for a bare program name, in search order.  The current
// directory is deliberately not searched first: the packet directory is often
// the current one, and an unpacked download must not be able to plant a
// program there that the reader would run.
std::vector<std::string> PathCandidates(const std::string& name) {
  std::vector<std::string> candidates;
  const std::string path = PathVariable();
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t colon = path.find(':', pos);
    if (colon == std::string::npos) colon = path.size();
    const std::string entry = path.substr(pos, colon - pos);
    if (!entry.empty()) {
      candidates.push_back(entry.back() == '/' ? entry + name : entry + "/" + name);
    }
    pos = colon + 1;
  }
  return candidates;
}

}  // namespace

// Nothing is cut: a path cut to a DOS length would name another file.
std::string ExpandCommand(const std::string& command_template,
                          const std::string& first, const std::string& second) {
  const std::string& pattern = command_template;
  const std::string& one = first;
  const std::string& two = second;
  std::string result;
  bool after_dollar = false;
  for (char c : pattern) {
    if (after_dollar) {
      if (c == '1') result += one;
      else if (c == '2') result += two;
      else if (c == '$') result += '$';
      after_dollar = false;
    } else if (c == '$') {
      after_dollar = true;
    } else {
      result += c;
    }
  }
  return result;
}

bool RunCommand(const std::string& command_line, int* exit_status) {
  size_t blank = command_line.find(' ');
  std::string program;
  std::string arguments = command_line;
  if (blank != std::string::npos) {
    program = command_line.substr(0, blank);
    arguments = command_line.substr(blank + 1);
  }
  int error = program.empty() ? kDosFileNotFound
                              : StartProgram(program, SplitAtBlanks(arguments), exit_status);
  if (error != 0) {
    WriteLine("Dos error");
    if (error == kDosNotEnoughMemory) WriteLine("Not enough memory to run " + program);
  }
  return error == 0;
}

void LocatePacketFile(std::string& name, bool& missing, bool report) {
  // A name holding its own directory is searched as it stands.
  const bool own_directory = name.find('/') != std::string::npos;
  const std::string prefix = own_directory ? std::string() : g_settings.drive;
  const std::string found = FindFirstFile(prefix + name);
  if (!found.empty()) {
    name = found;
    return;
  }
  if (report) WriteLine("File: " + prefix + name + " needed.");
  missing = true;
}

void LocateProgram(std::string& name, bool& missing) {
  if (!name.empty()) {
    if (name.find('/') != std::string::npos) {
      if (IsRegularFile(name)) return;
    } else {
      for (const std::string& candidate : PathCandidates(name)) {
        if (IsRegularFile(candidate)) {
          name = candidate;
          return;
        }
      }
    }
  }
  WriteLine("File: " + name + " needed.");
  missing = true;
}

void CheckEditorAndPacker() {
  bool missing = false;
  for (std::string* command : {&g_settings.packer, &g_settings.editor}) {
    std::string program = ProgramPart(*command);
    LocateProgram(program, missing);
    if (!missing) {
      size_t blank = command->find(' ');
      *command = program + command->substr(blank);
    }
  }
  if (missing) {
    WriteLine("Can't find editor and/or packer. Check DEFAULTS.VMB");
    StopProgram();
  }
}
