/*
 * Runs a child process on a pseudo-terminal and gathers what it writes. OpenTerminal makes the two
 * ends, Start or StartFunction forks, and the child takes the slave as its standard streams while
 * the parent keeps both ends. Bytes read from the master are appended to output_, and search
 * positions and resize offsets index into it, so nothing may be cut from its front. Reap collects
 * the exit status and sets ended_, which Running() depends on.
 */
#include "tests/support/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

int64_t NowMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Clamped at 0 because poll takes a negative timeout as a wait without end.
int RemainingMs(int64_t deadline) {
  int64_t left = deadline - NowMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A child starts with every signal at its default and none blocked,
// whatever the test program did.
void ResetSignals() {
  // Ignored signals and the blocked mask survive execve. Handlers do not, but a StartFunction
  // child never calls execve, so they are reset here too.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (signal_number != SIGKILL && signal_number != SIGSTOP) signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

PtySession::~PtySession() {
  if (Running()) {
    kill(pid_, SIGKILL);
    // Collects the killed child, which would otherwise stay a zombie.
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

bool PtySession::OpenTerminal() {
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(sizes_[0].rows);
  size.ws_col = static_cast<unsigned short>(sizes_[0].cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return false;
  // Keeps both ends out of programs started by exec. The child's dup2 copies do not carry the
  // flag, so its standard streams stay open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Lets Send get EAGAIN when the terminal's input is full, where a blocking write would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (tcgetattr(slave_, &mode_before_) != 0) return false;
  // Text still buffered at fork would be copied into the child, and exit() there would write it to
  // the pseudo-terminal.
  fflush(stdout);
  fflush(stderr);
  return true;
}

// In the child: a session of its own with the pseudo-terminal as its
// controlling terminal and standard input, output and error.
void PtySession::ChildTakesTerminal() {
  ResetSignals();
  // Must come before TIOCSCTTY: only a session leader without a controlling terminal can take one.
  setsid();
  ioctl(slave_, TIOCSCTTY, 0);
  dup2(slave_, STDIN_FILENO);
  dup2(slave_, STDOUT_FILENO);
  dup2(slave_, STDERR_FILENO);
  // A slave_ of 0 to 2 is itself one of the standard streams and must stay open.
  if (slave_ > STDERR_FILENO) close(slave_);
  close(master_);
}

bool PtySession::Start(const std::string& program, const std::vector<std::string>& args,
                       const std::string& directory, const std::string& path,
                       const std::vector<std::string>& extra_env) {
  if (!OpenTerminal()) return false;
  // Everything the child needs is built before fork.
  std::vector<std::string> env_text;
  const char* own_path = getenv("PATH");
  env_text.push_back("PATH=" + (path.empty() ? std::string(own_path ? own_path : "/usr/bin:/bin") : path));
  bool term_given = false;
  // rfind at position 0 is a prefix test: "TERM=vt100" matches, "TERMINFO=/x" does not.
  for (const std::string& entry : extra_env) term_given = term_given || entry.rfind("TERM=", 0) == 0;
  if (!term_given) env_text.push_back("TERM=xterm");
  for (const std::string& entry : extra_env) env_text.push_back(entry);
  std::vector<char*> envp, argv;
  // The pointers lead into the strings of env_text, so it must not grow or change from here to
  // execve.
  for (std::string& entry : env_text) envp.push_back(&entry[0]);
  envp.push_back(nullptr);
  std::string program_copy = program;
  std::vector<std::string> args_copy = args;
  argv.push_back(&program_copy[0]);
  for (std::string& arg : args_copy) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    ChildTakesTerminal();
    // The directory changes first, so a relative program path is resolved from there; execve does
    // not search PATH. _exit skips the exit handlers and buffers copied from the test program.
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return true;
}

bool PtySession::StartFunction(const std::function<int()>& body) {
  if (!OpenTerminal()) return false;
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    ChildTakesTerminal();
    int code = 125;
    try {
      code = body();
    } catch (...) {
      // Stops the exception here, or the child would unwind into its copy of the test runner.
      code = 124;
    }
    exit(code);
  }
  return true;
}

// Replaces the whole list with one entry at offset 0. OpenTerminal reads that entry, so a later
// call does not resize an open terminal.
void PtySession::SetSize(int rows, int cols) { sizes_ = {ScreenSize{0, rows, cols}}; }

bool PtySession::Resize(int rows, int cols) {
  if (master_ < 0) return false;
  Output();  // what came before was drawn at the old size
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) return false;
  // Recorded only once the terminal took the size. With 1200 bytes read, a change to 30 by 100
  // adds {1200, 30, 100}.
  sizes_.push_back(ScreenSize{output_.size(), rows, cols});
  return true;
}

ScreenImage PtySession::Screen() { return RenderScreenSizes(Output(), sizes_); }

// A write may take only part of the bytes, so `done` counts them. One deadline covers the whole
// string, and false can follow a partial send.
bool PtySession::Send(const std::string& bytes) {
  size_t done = 0;
  int64_t deadline = NowMs() + kPtyTimeoutMs;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && RemainingMs(deadline) > 0) {
      ReadSome(10);  // the child may be blocked writing: drain its output
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool PtySession::ReadSome(int timeout_ms) {
  if (master_ < 0) return false;
  struct pollfd wait_out {master_, POLLIN, 0};
  int ready = poll(&wait_out, 1, timeout_ms);
  // The parent's open slave_ keeps the master from reporting a hangup when the child exits, so
  // callers learn of the end from Running().
  if (ready <= 0 || !(wait_out.revents & POLLIN)) return false;
  char buffer[4096];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

bool PtySession::WaitFor(const std::string& text, int timeout_ms, size_t from) {
  int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    if (output_.size() >= from && output_.find(text, from) != std::string::npos) return true;
    if (RemainingMs(deadline) == 0) return false;
    // Waits in slices of at most 20 ms, so that the end of a silent program is noticed well before
    // the deadline.
    if (!ReadSome(RemainingMs(deadline) < 20 ? RemainingMs(deadline) : 20) && !Running()) {
      // Ended: what it wrote is all there will be.
      while (ReadSome(0)) {
      }
      return output_.size() >= from && output_.find(text, from) != std::string::npos;
    }
    // Updates ended_ for the Running() test of the next round.
    Reap(false);
  }
}

std::string PtySession::ReadFor(int ms) {
  size_t start = output_.size();
  int64_t deadline = NowMs() + ms;
  while (RemainingMs(deadline) > 0) ReadSome(RemainingMs(deadline));
  return output_.substr(start);
}

std::string PtySession::Effect(const std::string& bytes, const std::string& last) {
  // Output() takes in what was already waiting, so `last` cannot match text that arrived before
  // the typing.
  const size_t from = Output().size();
  if (!Send(bytes) || !WaitFor(last, kPtyTimeoutMs, from)) return "";
  return output_.substr(from);
}

const std::string& PtySession::Output() {
  while (ReadSome(0)) {
  }
  return output_;
}

bool PtySession::Reap(bool wait) {
  // A child is collected once; later calls give the remembered answer, and false when none was
  // started.
  if (pid_ <= 0 || ended_) return ended_;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  // With WNOHANG, waitpid gives 0 while the child still runs.
  if (got != pid_) return false;
  ended_ = true;
  if (WIFEXITED(status)) exit_result_ = WEXITSTATUS(status);
  // SIGKILL is 9, so a killed child gives 137.
  if (WIFSIGNALED(status)) exit_result_ = 128 + WTERMSIG(status);
  return true;
}

int PtySession::WaitExit(int timeout_ms) {
  int64_t deadline = NowMs() + timeout_ms;
  while (!Reap(false)) {
    if (RemainingMs(deadline) == 0) return kPtyStillRunning;
    // Reading goes on during the wait, since a child blocked on a full terminal could not reach
    // its exit.
    ReadSome(10);
  }
  while (ReadSome(0)) {
  }
  return exit_result_;
}

void PtySession::Kill(int signal_number) {
  // Once the child is collected, its process id may belong to another process.
  if (Running()) kill(pid_, signal_number);
}

pid_t PtySession::ForegroundGroup() const { return master_ >= 0 ? tcgetpgrp(master_) : -1; }

struct termios PtySession::ModeNow() const {
  struct termios now {};
  if (slave_ >= 0) tcgetattr(slave_, &now);
  return now;
}

bool SameTerminalMode(const struct termios& a, const struct termios& b) {
  return TerminalModeDifference(a, b).empty();
}

// Gives one entry for each differing part, so an empty string means equal modes, as
// SameTerminalMode relies on. Input flags 0x5 and 0x1 give "c_iflag 0x5 vs 0x1; ".
std::string TerminalModeDifference(const struct termios& a, const struct termios& b) {
  std::string out;
  char line[96];
  auto flag = [&](const char* name, tcflag_t x, tcflag_t y) {
    if (x == y) return;
    snprintf(line, sizeof line, "%s %#lx vs %#lx; ", name, static_cast<unsigned long>(x),
             static_cast<unsigned long>(y));
    out += line;
  };
  flag("c_iflag", a.c_iflag, b.c_iflag);
  flag("c_oflag", a.c_oflag, b.c_oflag);
  flag("c_cflag", a.c_cflag, b.c_cflag);
  flag("c_lflag", a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) {
      snprintf(line, sizeof line, "c_cc[%d] %d vs %d; ", i, a.c_cc[i], b.c_cc[i]);
      out += line;
    }
  }
  if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) out += "speed; ";
  return out;
}
