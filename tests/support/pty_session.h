// Test fixture: a program (or a function, in a forked child) run under a
// pseudo-terminal of 80x25 (or the size given to SetSize), so a test can type keys, read what reached the
// screen (the UTF-8 the terminal was sent) and compare the terminal's mode
// before the start and after the end.
//
//   PtySession pty;
//   ASSERT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
//   ASSERT_TRUE(pty.WaitFor("(Q)uit"));
//   pty.Send("q");
//   EXPECT_EQ(pty.WaitExit(), 0);
//   EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()));
//
// The output is what a terminal receives: the terminal's own output
// processing is on (ONLCR), so every LF a program writes arrives as CR LF
// and the reader's CR LF line end arrives as CR CR LF.  In cooked mode
// (before the program sets its mode) what is sent is echoed as well.
//
// Every read is bounded by a timeout, so no test can hang on a silent
// program; the destructor kills a child still running.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/screen_render.h"

constexpr int kPtyTimeoutMs = 10000;
// WaitExit's result when the program did not end in time.
constexpr int kPtyStillRunning = -1;

class PtySession {
 public:
  PtySession() = default;
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Runs `program` with `args` in `directory` ("" = the current one).  The
  // environment holds only PATH (`path`, or the test's own PATH when empty),
  // TERM=xterm (unless `extra_env` names a TERM) and the `extra_env`
  // entries ("NAME=value").
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::string& directory, const std::string& path = "",
             const std::vector<std::string>& extra_env = {});
  // Runs `body` in a forked child whose controlling terminal, standard
  // input and output are the pseudo-terminal; its result is the exit code
  // (given to exit(), so exit-time handlers run).
  bool StartFunction(const std::function<int()>& body);

  // The terminal's size for the next Start (default 25 rows of 80).
  void SetSize(int rows, int cols);
  // Resizes the running terminal, as a terminal window does: the program
  // gets SIGWINCH.
  bool Resize(int rows, int cols);
  // What the terminal shows now: everything it was sent, rendered at the
  // size (or sizes, after Resize) it had.
  ScreenImage Screen();

  // Types `bytes` at the terminal.
  bool Send(const std::string& bytes);
  // Reads the screen output until it holds `text` at or after `from`;
  // false when the time runs out or the program ended without it.
  bool WaitFor(const std::string& text, int timeout_ms = kPtyTimeoutMs, size_t from = 0);
  // Reads for `ms` milliseconds and returns what arrived in that time.
  std::string ReadFor(int ms);
  // Types `bytes` and waits until `last` arrives after them; what arrived
  // from the typing on, or "" when `last` did not come in time.
  std::string Effect(const std::string& bytes, const std::string& last);
  // Everything the terminal was sent so far (reads what is waiting first).
  const std::string& Output();

  // Waits for the program to end: its exit code, 128 + the signal number
  // when a signal ended it, or kPtyStillRunning when the time ran out.
  int WaitExit(int timeout_ms = kPtyTimeoutMs);
  void Kill(int signal_number);
  // The terminal's foreground process group (a job a shell in it runs).
  pid_t ForegroundGroup() const;
  bool Running() const { return pid_ > 0 && !ended_; }
  pid_t Pid() const { return pid_; }

  // The terminal's mode just before the start, and now.
  const struct termios& ModeBefore() const { return mode_before_; }
  struct termios ModeNow() const;

 private:
  bool OpenTerminal();
  void ChildTakesTerminal();
  // Reads what is waiting within `timeout_ms`; false when nothing came.
  bool ReadSome(int timeout_ms);
  bool Reap(bool wait);

  int master_ = -1;
  int slave_ = -1;  // kept open so the mode can be read after the end
  pid_t pid_ = -1;
  bool ended_ = false;
  int exit_result_ = kPtyStillRunning;
  std::string output_;
  struct termios mode_before_ {};
  std::vector<ScreenSize> sizes_{ScreenSize{0, 25, 80}};
};

// Compares the parts of two terminal modes a program may change.
bool SameTerminalMode(const struct termios& a, const struct termios& b);
// Describes how two modes differ (for failure messages).
std::string TerminalModeDifference(const struct termios& a, const struct termios& b);
