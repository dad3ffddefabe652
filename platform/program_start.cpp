// Starting the editor or packer: directly, never through a shell, with the
// terminal handed over in its original mode (and, when the reader owns the
// terminal, in a process group of its own, as a shell starts a job), and
// ended with the reader when a stop signal ends it.
#include "platform/program_start.h"

#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/console_device.h"
#include "platform/program_exit.h"
#include "platform/stop_signals.h"
#include "platform/terminal.h"

extern char** environ;

namespace {

int SpawnError(int err) {
  switch (err) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return kDosPathNotFound;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return kDosNotEnoughMemory;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    default: return kDosAccessDenied;  // EACCES, ENOEXEC, EPERM, ETXTBSY ...
  }
}

const int kChildDefaultSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE,
                                    SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// How long a child may take to end after the reader passed it a stop
// signal, before it is killed.
const int kChildGraceMs = 2000;

// The exit status as a shell gives it: the child's own code, or 128 + the
// signal that ended it.
int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// True when the reader owns the terminal it reads from: the child then
// gets a process group of its own and the terminal with it, as a shell
// gives a job, so that a stop signal can reach it and what it started.
bool OwnsTerminal() {
  return isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Gives the terminal's foreground to `group` without being stopped for it.
void HandTerminalTo(pid_t group) {
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  while (tcsetpgrp(STDIN_FILENO, group) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// In the child, after fork: its own group and the terminal when asked,
// every signal at its default and none blocked, then the program.  A
// failed exec is reported through `report` (its errno).
[[noreturn]] void ExecChild(const std::string& program, char* const* argv, bool own_group, int report) {
  if (own_group) {
    setpgid(0, 0);
    HandTerminalTo(getpgrp());
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal_number : kChildDefaultSignals) sigaction(signal_number, &fallback, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(program.c_str(), argv, environ);
  const int err = errno;
  ssize_t ignored = write(report, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

// The start's errno from the child (0: the program runs).
int StartError(int report) {
  int err = 0;
  ssize_t got;
  while ((got = read(report, &err, sizeof err)) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof err) ? err : 0;
}

// A stop signal arrived while the child runs: the child (its group) got it
// too; it has a short grace to end, then is killed, and the reader ends by
// the signal.
[[noreturn]] void EndChildAndReader(pid_t child, pid_t target) {
  kill(target, ArrivedStopSignal());  // again, should it have come before the child was known
  int status = 0;
  for (int waited = 0; waited < kChildGraceMs; waited += 10) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    usleep(10 * 1000);
  }
  kill(target, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (target < 0) HandTerminalTo(getpgrp());
  RaiseArrivedStopSignal();
  _exit(128 + SIGTERM);  // not reached: the signal ends the reader
}

// The child's process group while it runs in one of its own (0: none);
// read by the handler below.
volatile sig_atomic_t g_child_group = 0;

// A stop of the reader's job from outside (kill -TSTP of the job): passed
// to the child's group, which stops as at its own Ctrl-Z (an editor puts
// its terminal mode back first), and the reader stops with it below.
void PassStopToChild(int) {
  if (g_child_group != 0) kill(-static_cast<pid_t>(g_child_group), SIGTSTP);
}

void StopsGoTo(pid_t group) {
  g_child_group = group;
  struct sigaction action {};
  action.sa_handler = group != 0 ? PassStopToChild : SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// The child stopped (Ctrl-Z in it, or a signal): the reader stops with it,
// as the job it belongs to.  Continued in the foreground (fg), it gives
// the terminal back to the child and continues it; continued in the
// background (bg), where the child could not have the terminal, it stops
// again until it is brought to the foreground.
void StopWithChild(pid_t group) {
  HandTerminalTo(getpgrp());
  do {
    kill(getpid(), SIGSTOP);
  } while (tcgetpgrp(STDIN_FILENO) != getpgrp());
  HandTerminalTo(group);
  kill(-group, SIGCONT);
}

// Waits for the child to end; 0 or -1 (a failed wait).
int WaitForChild(pid_t child, bool own_group, int& exit_status) {
  const pid_t target = own_group ? -child : child;
  for (;;) {
    if (StopSignalArrived()) EndChildAndReader(child, target);
    int status = 0;
    pid_t waited = waitpid(child, &status, own_group ? WUNTRACED : 0);
    if (waited < 0 && errno == EINTR) continue;
    if (waited != child) return -1;
    if (WIFSTOPPED(status)) {
      StopWithChild(child);
      continue;
    }
    exit_status = ExitStatus(status);
    return 0;
  }
}

// Starts the child and waits for it; 0 or the DOS error of the start.
int SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 int& exit_status) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  if (StopSignalArrived()) RaiseArrivedStopSignal();  // ends the reader: no child to start
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kDosTooManyOpenFiles;
  const bool own_group = OwnsTerminal();
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return kDosNotEnoughMemory;
  }
  if (child == 0) ExecChild(program, argv.data(), own_group, report[1]);
  close(report[1]);
  if (own_group) {
    setpgid(child, child);  // whichever of the two runs first
    StopsGoTo(child);
  }
  StopSignalsForwardTo(own_group ? -child : child);
  const int err = StartError(report[0]);
  close(report[0]);
  if (err != 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    StopSignalsForwardTo(0);
    if (own_group) {
      StopsGoTo(0);
      HandTerminalTo(getpgrp());
    }
    return SpawnError(err);
  }
  const int waited = WaitForChild(child, own_group, exit_status);
  StopSignalsForwardTo(0);
  if (own_group) StopsGoTo(0);
  if (own_group) HandTerminalTo(getpgrp());
  if (waited != 0) exit_status = -1;
  return kDosOk;
}

}  // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 int* exit_status) {
  // A bare name would be taken from the current directory, where a packet's
  // files are unpacked: the caller looks bare names up along PATH.
  if (program.find('/') == std::string::npos) return kDosFileNotFound;
  ConsoleSuspend();
  IgnoreInterruptsWhileChildRuns();
  int status = -1;
  int result = SpawnAndWait(program, args, status);
  if (exit_status) *exit_status = status;
  RestoreInterruptsAfterChild();
  ConsoleResume();
  return result;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PathVariable() {
  const char* path = getenv("PATH");
  return path ? path : "";
}
