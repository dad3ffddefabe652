// The SIGTERM and SIGHUP handlers, which note the signal for the key wait, and
// the signal raised again once the reader may end.
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

const int kStopSignals[] = {SIGTERM, SIGHUP};

// Read and written by the handler, so plain data only.
volatile sig_atomic_t g_arrived = 0;
volatile sig_atomic_t g_forward_to = 0;  // pid_t fits: Linux pids are below 2^22
int g_wake[2] = {-1, -1};
bool g_installed = false;
// Set once, before the handlers are installed.
StopCleanup g_cleanup = nullptr;

void CleanUp() {
  if (g_cleanup != nullptr) g_cleanup();
}

void DefaultActionAndRaise(int signal_number) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

void OnStopSignal(int signal_number) {
  if (g_forward_to != 0) kill(static_cast<pid_t>(g_forward_to), signal_number);
  g_arrived = signal_number;
  WakeUp(g_wake);
}

// A program that leaves by exit() after a stop signal still ends by it;
// registered before the console's own exit handler, so it runs after it,
// with the terminal already put back.
void RaiseAtExit() { RaiseArrivedStopSignal(); }

}  // namespace

void InstallStopSignals(StopCleanup cleanup) {
  if (g_installed) return;
  g_installed = true;
  g_cleanup = cleanup;
  atexit(RaiseAtExit);
  OpenWakePipe(g_wake);
  for (int signal_number : kStopSignals) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

void OpenWakePipe(int ends[2]) {
  if (pipe(ends) == 0) {
    for (int i = 0; i < 2; ++i) {
      fcntl(ends[i], F_SETFD, FD_CLOEXEC);
      fcntl(ends[i], F_SETFL, fcntl(ends[i], F_GETFL) | O_NONBLOCK);
    }
  } else {
    ends[0] = ends[1] = -1;
  }
}

void WakeUp(const int ends[2]) {
  if (ends[1] < 0) return;
  const char byte = 1;
  ssize_t ignored = write(ends[1], &byte, 1);
  (void)ignored;
}

bool StopSignalArrived() { return g_arrived != 0; }

int StopSignalDescriptor() { return g_wake[0]; }

void StopSignalsForwardTo(int target) { g_forward_to = target; }

int ArrivedStopSignal() { return g_arrived; }

void RaiseArrivedStopSignal() {
  if (!g_arrived) return;
  CleanUp();
  DefaultActionAndRaise(g_arrived);
}

void IgnoreBrokenPipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}
