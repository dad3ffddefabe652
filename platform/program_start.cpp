// Starting the editor or packer: directly, never through a shell, with the
// terminal handed over in its original mode.
#include "platform/program_start.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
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

// The child starts with the default action for every signal the parent
// handles or ignores, and with no signal blocked.
void PrepareChildSignals(posix_spawnattr_t& attributes) {
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) {
    sigaddset(&defaults, signal_number);
  }
  sigemptyset(&none);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// The exit status as a shell gives it: the child's own code, or 128 + the
// signal that ended it.
int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// Spawns the child and waits for it; 0 or the DOS error of the start.
int SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 int& exit_status) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  PrepareChildSignals(attributes);
  pid_t child = 0;
  int err = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return SpawnError(err);
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  exit_status = waited == child ? ExitStatus(status) : -1;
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
  StopSignalsEndAtOnce(true);
  int result = SpawnAndWait(program, args, status);
  StopSignalsEndAtOnce(false);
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
