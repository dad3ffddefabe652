// The printer: /dev/lp0 when it opens, else one lpr job per hardcopy, else
// not ready (the hardcopy is skipped).
#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/program_start.h"

// Sends hardcopy bytes to one of three places, chosen by the kind held in one shared state: the
// printer device, the standard input of an lpr process, or a test file. PrinterOpen picks the
// kind; until it or PrinterUseFile has run, writes report not ready. Device and file bytes go out
// during each PrinterWrite, while spooler bytes collect in memory until PrinterEndJob hands them
// over in one piece and waits for lpr to end.
extern char** environ;

namespace {

enum class PrinterKind { kNone, kDevice, kSpooler, kFile };

struct PrinterState {
  PrinterKind kind = PrinterKind::kNone;
  int device_fd = -1;
  std::string spooler;   // the lpr program found along PATH
  std::string job;       // the bytes of the spooler's current job
  std::string test_file;
  PrinterKind kind_before_test = PrinterKind::kNone;
};

// Allocated once and never freed, so the state stays usable even while static objects are
// destroyed at exit.
PrinterState& State() {
  static PrinterState* state = new PrinterState;
  return *state;
}

// A write may take only part: if 4096 of 5000 bytes are accepted, the next call offers the last
// 904. On failure the earlier bytes have already gone out.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// lpr along PATH, the same way a bare program name is looked up.
std::string FindSpooler() {
  std::string path = PathVariable();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string entry = path.substr(start, end - start);
    start = end + 1;
    // An empty entry means the current directory to a shell; skipping it keeps an lpr lying there
    // from being run.
    if (entry.empty()) continue;
    if (entry.back() != '/') entry += '/';
    std::string candidate = entry + "lpr";
    if (IsRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool AppendToTestFile(const std::string& bytes) {
  int fd = open(State().test_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  close(fd);
  return ok;
}

// Hands one job to lpr on its standard input; its messages are dropped so
// they cannot land on the reader's screen.
void SendToSpooler(const std::string& job) {
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of lpr, which would otherwise hold its own input open
  // and never see it end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::string program = State().spooler;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  int err = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (err == 0) {
    // lpr may stop reading early; that must not end the reader.
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved);
    WriteAll(pipe_fds[1], job);
    // Must come before the wait: lpr reads until its input ends, so the two would otherwise wait
    // for each other.
    close(pipe_fds[1]);
    sigaction(SIGPIPE, &saved, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  } else {
    close(pipe_fds[1]);
  }
}

}  // namespace

void PrinterOpen() {
  PrinterState& s = State();
  if (s.kind == PrinterKind::kFile) return;
  if (s.device_fd < 0) s.device_fd = open("/dev/lp0", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (s.device_fd >= 0) {
    s.kind = PrinterKind::kDevice;
    return;
  }
  s.spooler = FindSpooler();
  s.kind = s.spooler.empty() ? PrinterKind::kNone : PrinterKind::kSpooler;
}

void PrinterBeginJob() { State().job.clear(); }

bool PrinterWrite(const std::string& bytes) {
  PrinterState& s = State();
  switch (s.kind) {
    case PrinterKind::kFile: return AppendToTestFile(bytes);
    case PrinterKind::kDevice: return WriteAll(s.device_fd, bytes);
    // True means only that the bytes were collected; lpr starts in PrinterEndJob.
    case PrinterKind::kSpooler: s.job += bytes; return true;
    case PrinterKind::kNone: return false;
  }
  return false;
}

void PrinterEndJob() {
  PrinterState& s = State();
  if (s.kind == PrinterKind::kSpooler && !s.job.empty()) SendToSpooler(s.job);
  s.job.clear();
}

void PrinterUseFile(const std::string& path) {
  PrinterState& s = State();
  if (!path.empty()) {
    // Only the first switch to a file records the old kind. From kDevice, the calls "a", "b" and
    // "" therefore end at kDevice again, not at kFile.
    if (s.kind != PrinterKind::kFile) s.kind_before_test = s.kind;
    s.test_file = path;
    s.kind = PrinterKind::kFile;
  } else if (s.kind == PrinterKind::kFile) {
    s.test_file.clear();
    s.kind = s.kind_before_test;
  }
}
