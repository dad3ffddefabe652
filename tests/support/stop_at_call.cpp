/*
 * Interrupts a function at a chosen file call and records the calls that led there, using the hook
 * that platform/dos_file.h offers. RunKilledAtCall forks: DieAtCall sends each changing call
 * through a pipe and ends the child at the k-th, while the parent collects the lines and reads the
 * exit status. RunWithFault stays in the process: CountCall logs straight into the caller's vector
 * while the injected fault makes the n-th call fail. The hooks take no context argument, so their
 * settings are globals that must be set before the body runs.
 */
#include "tests/support/stop_at_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// --- The kill seam, in the forked child ------------------------------------

int g_kill_at = 0;
int g_changing_calls = 0;
int g_call_pipe = -1;

bool ChangesFiles(FaultKind kind) {
  return kind == FaultKind::kWrite || kind == FaultKind::kCreate || kind == FaultKind::kRename ||
         kind == FaultKind::kDelete;
}

// Reports each call to the parent; dies before the k-th one takes effect.
void DieAtCall(FaultKind kind, const std::string& path) {
  if (!ChangesFiles(kind)) return;
  std::string line = std::string(FaultKindName(kind)) + " " + path + "\n";
  // The report goes out before the count is tested, so the fatal call is the last line the parent
  // receives.
  if (write(g_call_pipe, line.data(), line.size()) < 0) _exit(3);
  // _exit runs no exit handlers and flushes no stdio buffers, much as a kill would. Status 77
  // tells the parent that the chosen call was reached.
  if (++g_changing_calls == g_kill_at) _exit(77);
}

// --- Counting calls of one kind, in-process -----------------------------

FaultKind g_counted_kind = FaultKind::kWrite;
int g_counted = 0;
int g_failing_call = 0;
std::vector<std::string>* g_logged_calls = nullptr;

// Logs the changing calls until the failing one, and the failing one
// whatever its kind (a full disk is reported after its write, which is
// already logged).
void CountCall(FaultKind kind, const std::string& path) {
  if (g_counted >= g_failing_call) return;
  const std::string call = std::string(FaultKindName(kind)) + " " + path;
  if (ChangesFiles(kind)) g_logged_calls->push_back(call);
  if (kind != g_counted_kind) return;
  // For the second open in "create A, open A, write A, open B", the log becomes "create A", "write
  // A", "open B": the first open is counted but not logged. A failing write or create was already
  // logged above.
  if (++g_counted == g_failing_call && (kind == FaultKind::kOpen || kind == FaultKind::kRead)) {
    g_logged_calls->push_back(call);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
    if (at > start) lines.push_back(text.substr(start, at - start));
  }
  return lines;
}

}  // namespace

bool RunKilledAtCall(int k, const std::function<void()>& body, std::vector<std::string>& calls) {
  calls.clear();
  int pipe_ends[2];
  // Close-on-exec keeps a program started by `body` from holding the write end open, which would
  // delay the end of file the parent waits for.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return false;
  }
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    g_call_pipe = pipe_ends[1];
    g_kill_at = k;
    g_changing_calls = 0;
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    SetFileCallHook(DieAtCall);
    try {
      body();
    } catch (...) {
      // An exception must not leave this block, or the child would go on running the parent's test
      // code.
      _exit(1);
    }
    _exit(0);
  }
  // The parent's own copy of the write end has to be closed, or the read loop would never see end
  // of file.
  close(pipe_ends[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  // Wait only after the pipe is drained: a child with more to report than the pipe holds would
  // block in write and never end.
  waitpid(child, &status, 0);
  calls = Lines(text);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the run ended badly (status " << status << ") after " << calls.size() << " calls";
  return false;
}

bool RunWithFault(FaultKind kind, int n, int error, const std::function<void()>& body,
                  std::vector<std::string>& calls) {
  ClearFaults();
  calls.clear();
  g_logged_calls = &calls;
  g_counted_kind = kind;
  g_counted = 0;
  g_failing_call = n;
  SetFileCallHook(CountCall);
  InjectFault(kind, n, error);
  body();
  bool reached = g_counted >= n;
  ClearFaults();
  return reached;
}

// These words start each log line, so tests that compare the logged calls depend on their
// spelling.
const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kWrite: return "write";
    case FaultKind::kCreate: return "create";
    case FaultKind::kRename: return "rename";
    case FaultKind::kDelete: return "delete";
    case FaultKind::kOpen: return "open";
    case FaultKind::kRead: return "read";
    case FaultKind::kFullDisk: return "full-disk";
    case FaultKind::kCommit: return "commit";
  }
  return "?";
}
