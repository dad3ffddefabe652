// Terminal modes and raw input/output for the console device.
#include "platform/terminal.h"

#include "platform/stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Read by the signal handlers, so plain data only.
struct termios g_original;
bool g_have_original = false;
volatile sig_atomic_t g_raw_active = 0;
// Set while the terminal is in a mode of ours, so a signal restores it.
volatile sig_atomic_t g_mode_changed = 0;
bool g_handlers_installed = false;
struct termios g_raw;  // the raw mode, taken back after a stop
volatile sig_atomic_t g_resumed = 0;
// Readable once the reader has been continued after a stop, so that a
// key wait entered after the stop (the signal came while the screen was
// being written) still wakes for the redraw.
int g_resume_wake[2] = {-1, -1};
int g_out_fd = -1;

// Set by the SIGWINCH handler and cleared by TerminalSizeChanged, so several changes between two
// calls are reported as one.
volatile sig_atomic_t g_size_changed = 0;
bool g_watching_size = false;

void NoteSizeChange(int) { g_size_changed = 1; }

// SIGTERM and SIGHUP are the stop signals' own (stop_signals.cpp).
const int kRestoredSignals[] = {SIGQUIT, SIGINT};
struct sigaction g_saved_interrupt, g_saved_quit, g_saved_stop;

// Puts the terminal back and lets the signal do what it would have done.
void RestoreAndReraise(int signal_number) {
  // TCSANOW does not wait for pending output, which could hold up the handler on a stopped
  // terminal.
  if (g_mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &g_original);
  g_raw_active = 0;
  g_mode_changed = 0;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  // The signal is blocked while its own handler runs, so the default action takes effect when this
  // handler returns.
  raise(signal_number);
}

// SIGTSTP (Ctrl-Z as a key, or kill -TSTP): the original mode back, the
// stop itself, and at SIGCONT the raw mode again and a note that the
// screen wants drawing.  Only async-signal-safe calls.
void StopAndContinue(int) {
  const int saved_errno = errno;
  const bool was_raw = g_raw_active != 0;
  if (g_mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &g_original);
  struct sigaction fallback {}, ours {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTSTP, &fallback, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &ours, nullptr);
  if (was_raw) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_raw);
  g_resumed = 1;
  WakeUp(g_resume_wake);
  errno = saved_errno;
}

void InstallStopHandler() {
  OpenWakePipe(g_resume_wake);
  struct sigaction action {};
  action.sa_handler = StopAndContinue;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  InstallStopSignals(TerminalRestoreInSignalHandler);
  for (int signal_number : kRestoredSignals) {
    struct sigaction action {};
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
  InstallStopHandler();
}

bool SaveOriginal() {
  if (g_have_original) return true;
  if (!StdinIsTerminal() || tcgetattr(STDIN_FILENO, &g_original) != 0) return false;
  g_have_original = true;
  return true;
}

void SetMode(const struct termios& mode) {
  // TCSADRAIN lets output already written leave under the old mode; a signal can interrupt that
  // wait, hence the retry.
  while (tcsetattr(STDIN_FILENO, TCSADRAIN, &mode) != 0 && errno == EINTR) {
  }
}

int OutputDescriptor() {
  if (g_out_fd < 0) {
    g_out_fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Without a controlling terminal /dev/tty does not open; the choice made here is kept for the
    // rest of the run.
    if (g_out_fd < 0) g_out_fd = STDOUT_FILENO;
  }
  return g_out_fd;
}

}  // namespace

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

void TerminalRestoreInSignalHandler() {
  if (g_mode_changed) tcsetattr(STDIN_FILENO, TCSANOW, &g_original);
  g_raw_active = 0;
  g_mode_changed = 0;
}

void TerminalEnterRaw() {
  if (!SaveOriginal()) return;
  InstallHandlers();
  struct termios raw = g_original;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_raw = raw;
  g_raw_active = 1;
  g_mode_changed = 1;
  SetMode(raw);
}

void TerminalRestore() {
  if (!g_have_original) return;
  g_raw_active = 0;
  SetMode(g_original);
  // Cleared only after the switch, the reverse of entering a mode: a signal before this point
  // still makes the handler restore the terminal.
  g_mode_changed = 0;
}

bool TerminalIsRaw() { return g_raw_active != 0; }

void TerminalSuspend() { raise(SIGTSTP); }

// Leaves errno as it was: it is asked right after a wait whose errno counts.
bool TerminalResumed() {
  const int saved_errno = errno;
  bool resumed = g_resumed != 0;
  g_resumed = 0;
  char bytes[16];
  if (g_resume_wake[0] >= 0)
    while (read(g_resume_wake[0], bytes, sizeof bytes) > 0) resumed = true;
  errno = saved_errno;
  return resumed;
}

bool TerminalSize(int& rows, int& cols) {
  struct winsize size {};
  // A terminal may report 0 rows or columns when its size is unknown; that counts as no size, and
  // the caller's values stay untouched.
  if (ioctl(OutputDescriptor(), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return false;
  rows = size.ws_row;
  cols = size.ws_col;
  return true;
}

void WatchTerminalSize() {
  if (g_watching_size) return;
  g_watching_size = true;
  struct sigaction action {};
  action.sa_handler = NoteSizeChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

bool TerminalSizeChanged() {
  if (!g_size_changed) return false;
  // Cleared before the caller asks for the size, so a change that comes later is noted afresh.
  g_size_changed = 0;
  return true;
}

void TerminalWrite(const std::string& bytes) {
  int fd = OutputDescriptor();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // The descriptor may be non-blocking and full; waiting up to 100 ms for room avoids a busy
    // loop, and the same bytes are then offered again.
    if (n < 0 && errno == EAGAIN) {
      struct pollfd wait_out {fd, POLLOUT, 0};
      poll(&wait_out, 1, 100);
      continue;
    }
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

int TerminalReadBytes(std::string& into, int timeout_ms) {
  for (;;) {
    if (StopSignalArrived()) return kInputStopped;
    // A descriptor of -1 (a pipe that could not be made) is left out by poll.
    struct pollfd waits[3] = {{STDIN_FILENO, POLLIN, 0},
                              {StopSignalDescriptor(), POLLIN, 0},
                              {g_resume_wake[0], POLLIN, 0}};
    int ready = poll(waits, 3, timeout_ms);
    if (TerminalResumed()) return kInputResumed;
    if (ready < 0 && errno == EINTR) continue;
    if (StopSignalArrived()) return kInputStopped;
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    if (waits[0].revents == 0) continue;
    char buffer[256];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (timeout_ms == 0) return 0;
      continue;
    }
    if (n <= 0) return -1;
    into.append(buffer, static_cast<size_t>(n));
    return static_cast<int>(n);
  }
}

// While the child runs, job control is the child's: a stop stops the
// reader as it is, with no redraw of its own.
void IgnoreInterruptsWhileChildRuns() {
  struct sigaction ignore {}, fallback {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGINT, &ignore, &g_saved_interrupt);
  sigaction(SIGQUIT, &ignore, &g_saved_quit);
  sigaction(SIGTSTP, &fallback, &g_saved_stop);
}

void RestoreInterruptsAfterChild() {
  sigaction(SIGINT, &g_saved_interrupt, nullptr);
  sigaction(SIGQUIT, &g_saved_quit, nullptr);
  sigaction(SIGTSTP, &g_saved_stop, nullptr);
}
