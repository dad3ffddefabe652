/*
 * Drives MultiMail inside a tmux server so that tests can see how it reads a reply archive. The
 * settings must be on disk before Start, which launches the program with the session's home; after
 * that Screen and WaitFor read the window while Send types into it. The socket name ties all these
 * calls to one server, which the destructor shuts down.
 */
#include "tests/support/multimail_peer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/support/command_output.h"
#include "tests/support/crashmail_peer.h"

namespace {

// A name of its own for every session of this process.
std::string NewSocketName() {
  // The process id keeps test programs running at once off one another's tmux servers; the counter
  // starts at 1.
  static int sessions = 0;
  return "vemba-mm-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
}

}  // namespace

MultiMailSession::MultiMailSession(const std::string& home)
    : home_(home), socket_(NewSocketName()) {
  mkdir(home_.c_str(), 0700);
  for (const char* dir : {"/down", "/up", "/save", "/tmp"}) mkdir((home_ + dir).c_str(), 0700);
}

MultiMailSession::~MultiMailSession() {
  // Without a successful Start there is no server to end.
  if (!started_) return;
  std::string command = "tmux -L " + socket_ + " kill-server > /dev/null 2>&1";
  if (system(command.c_str()) != 0) {
    // The server may have ended with its only window already.
  }
}

std::string MultiMailSession::Missing() {
  for (const char* program : {"mm", "tmux", "zip", "unzip"}) {
    if (FindPeerProgram(program).empty()) {
      return std::string(program) +
             " is not installed (apt-get install multimail tmux zip unzip): "
             "MultiMail does not read our reply packet here";
    }
  }
  return "";
}

void MultiMailSession::WriteSettings(const std::string& user_name) const {
  std::ofstream out(home_ + "/.mmailrc", std::ios::binary | std::ios::trunc);
  out << "Version: 0.52\nUserName: " << user_name << "\nmmHomeDir: " << home_
      << "\nTempDir: " << home_ << "/tmp\nPacketDir: " << home_ << "/down\nReplyDir: " << home_
      << "/up\nSaveDir: " << home_
      << "/save\nzipUncompressCommand: unzip -joLq\nzipCompressCommand: zip -jkq\n"
         "UseColors: No\nAutoSaveReplies: No\nMouse: No\nUseTaglines: No\n";
}

bool MultiMailSession::Start(const std::string& packet) {
  // The window stays a minute after mm ends, so its last screen can be read.
  std::string command = "tmux -L " + socket_ + " new-session -d -x 80 -y 25 \"env MMAIL='" +
                        home_ + "' HOME='" + home_ + "' mm '" + packet + "'; sleep 60\"";
  // With -d tmux returns at once, so true means the session was created, not that mm has drawn
  // anything; wait for a text before sending keys.
  started_ = system(command.c_str()) == 0;
  return started_;
}

std::string MultiMailSession::Screen() const {
  return CommandOutput("tmux -L " + socket_ + " capture-pane -p");
}

std::string MultiMailSession::ScreenWithAttributes() const {
  return CommandOutput("tmux -L " + socket_ + " capture-pane -e -p");
}

bool MultiMailSession::WaitFor(const std::string& text, std::string& screen, int timeout_ms) const {
  // Reads before checking the limit, so a timeout of 0 still looks once and the default of 10000
  // looks up to 101 times. Only the sleeps are counted, not the time each capture takes.
  for (int waited = 0;; waited += 100) {
    screen = Screen();
    if (screen.find(text) != std::string::npos) return true;
    if (waited >= timeout_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool MultiMailSession::Send(const std::string& key) const {
  std::string command = "tmux -L " + socket_ + " send-keys '" + key + "'";
  return system(command.c_str()) == 0;
}

bool MultiMailSession::OpenReplies(std::string& screen) const {
  // The area list's first entry, at the top, holds the replies.
  return WaitFor("Existing replies found", screen) && Send("Enter") && WaitFor("Active Areas", screen) &&
         Send("Home") && WaitFor("Letters written by you", screen) && Send("Enter");
}

// True means the last key was sent, not that the archive is already written.
bool MultiMailSession::WriteRepliesAnew(std::string& screen) const {
  return Send("q") && Send("q") && WaitFor("Active Areas", screen) && Send("F2") &&
         WaitFor("overwrite the existing reply packet", screen) && Send("Enter");
}
