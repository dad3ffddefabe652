// A scripted stand-in for the user's editor: `fake_editor FILE` changes FILE
// the way a script says, as a user at an editor would.
//
// The script is the file named by the environment variable
// FAKE_EDITOR_SCRIPT, else EDITSCRIPT.TXT in FILE's directory.  It holds one
// command a line; a line "next" ends the section for this run, and the
// sections after it are left in the script for the next runs.  Without a
// script (or with an empty section) FILE is left as it is.
//
//   save PATH     copy FILE as the editor got it to PATH
//   clear         FILE becomes empty
//   keep N        keep the first N lines of FILE
//   line TEXT     append TEXT and CR LF
//   raw TEXT      append TEXT alone
//   touch PATH    create PATH (tells a test that the editor is running)
//   pid PATH      write this process's id to PATH (so a test can end it)
//   sleep SEC     wait SEC seconds
//   deaf          ignore SIGHUP and SIGTERM from here on
//   delete        remove FILE
//
// TEXT may hold \t, \r, \n, \\ and \xNN.  FILE is rewritten after every
// command, so a reader killed during "sleep" finds the edited text on disk.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char code = text[++i];
    if (code == 't') {
      out += '\t';
    } else if (code == 'r') {
      out += '\r';
    } else if (code == 'n') {
      out += '\n';
    } else if (code == 'x' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += code;
    }
  }
  return out;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The first `n` lines (LF-ended) of `text`.
std::string FirstLines(const std::string& text, long n) {
  size_t end = 0;
  for (long i = 0; i < n && end < text.size(); ++i) {
    size_t lf = text.find('\n', end);
    end = lf == std::string::npos ? text.size() : lf + 1;
  }
  return text.substr(0, end);
}

// Takes this run's section off the script and leaves the rest for later.
std::vector<std::string> TakeSection(const std::string& script_path) {
  bool found = false;
  std::vector<std::string> lines = SplitLines(ReadAll(script_path, found));
  std::vector<std::string> section;
  size_t i = 0;
  for (; i < lines.size() && lines[i] != "next"; ++i) section.push_back(lines[i]);
  if (i < lines.size()) {
    std::string rest;
    for (++i; i < lines.size(); ++i) rest += lines[i] + "\n";
    WriteAll(script_path, rest);
  } else if (found) {
    std::remove(script_path.c_str());
  }
  return section;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string file = argv[1];
  const char* env = std::getenv("FAKE_EDITOR_SCRIPT");
  const std::string script = env && *env ? env : DirectoryOf(file) + "EDITSCRIPT.TXT";
  bool found = false;
  const std::string original = ReadAll(file, found);
  std::string text = original;
  for (const std::string& command : TakeSection(script)) {
    size_t blank = command.find(' ');
    std::string verb = command.substr(0, blank);
    std::string arg = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    if (verb == "save") {
      WriteAll(arg, original);
      continue;
    } else if (verb == "touch") {
      WriteAll(arg, "");
      continue;
    } else if (verb == "pid") {
      WriteAll(arg, std::to_string(getpid()) + "\n");
      continue;
    } else if (verb == "deaf") {
      // An editor that does not end on a hang-up or a termination request.
      signal(SIGHUP, SIG_IGN);
      signal(SIGTERM, SIG_IGN);
      continue;
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(arg.c_str()) * 1000));
      continue;
    } else if (verb == "delete") {
      std::remove(file.c_str());
      continue;
    } else if (verb == "clear") {
      text.clear();
    } else if (verb == "keep") {
      text = FirstLines(text, std::atol(arg.c_str()));
    } else if (verb == "line") {
      text += Unescape(arg) + "\r\n";
    } else if (verb == "raw") {
      text += Unescape(arg);
    } else {
      continue;  // blank or unknown lines are comments
    }
    WriteAll(file, text);
  }
  return 0;
}
