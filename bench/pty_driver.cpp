// Drives the reader in a pseudo-terminal of 80x25 the way a user would, and
// times it:
//
//   pty_driver menu DIRECTORY COMMAND [ARGS...]
//     start to the welcome screen's "Press a key", a key, then to the main
//     menu's "(Q)uit"; Q ends the reader.  Prints
//       welcome_ms=... menu_ms=... maxrss_kb=...
//   pty_driver page DIRECTORY COMMAND [ARGS...]
//     "(R)ead messages [all]", then Space at every "<more>" and N at every
//     message prompt until the prompt shows the last message.  Prints
//       screens=... messages=... paging_ms=... reader_cpu_ms=... maxrss_kb=...
//   pty_driver steps DIRECTORY COUNT COMMAND [ARGS...]
//     "(R)ead messages [all]", then N COUNT times, each time until the next
//     message is on the screen (its first page).  Prints
//       steps=... steps_ms=...
//   pty_driver mymail DIRECTORY COUNT COMMAND [ARGS...]
//     for a reader that resumes in my-mail mode at the last message to the
//     user: Space at its "<more>" prompts, then N COUNT times at its message
//     prompt, each a search that finds nothing (the driver checks that the
//     counter stays).  Prints
//       searches=... searches_ms=...
//   pty_driver summary DIRECTORY COUNT COMMAND [ARGS...]
//     "(S)elect message from summary", "+" until the last page, then "+"
//     COUNT times more, each drawing the last page again.  Prints
//       pages=... paging_ms=... end_pages=... end_ms=...
//   pty_driver search DIRECTORY TEXT COMMAND [ARGS...]
//     "/" at the main menu, TEXT, the whole packet, headers and texts; timed
//     from the last key to the first page of hits and to the page that
//     gives the whole count (the search's end).  Prints
//       hits=... first_ms=... search_ms=...
//   pty_driver list DIRECTORY COUNT COMMAND [ARGS...]
//   pty_driver list-paused DIRECTORY COUNT COMMAND [ARGS...]
//     "L" at the main menu (the list of every area), timed to its first
//     screen; then "O" through the four other orders, each timed to its
//     first screen (list-paused first waits 200 ms, as a user reads the
//     first screen before a key); then PgDn COUNT times, each to the next
//     page.  Prints
//       first_ms=... thread_ms=... subject_ms=... sender_ms=... date_ms=...
//       pages=... pages_ms=...
//   pty_driver road DIRECTORY TEXT FIRST COMMAND [ARGS...]
//     FIRST (a program without arguments, its output discarded) run to its
//     end, then COMMAND in the terminal until TEXT is on the screen: a
//     conversion and the reader, timed from the start of FIRST.  Prints
//       road_ms=... first_ms=...
//   pty_driver until DIRECTORY TEXT COMMAND [ARGS...]
//     start to the first time TEXT is on the screen (any program, for
//     example MultiMail to its area list); the program is then ended.
//     Prints
//       until_ms=...
//
// COMMAND runs in DIRECTORY (it may be a wrapper such as strace or
// /usr/bin/time in front of the reader).  Times are wall-clock from the
// moment the driver sent the key that starts the step; every wait is bounded.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 120000;

double NowMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Session {
  int master = -1;
  pid_t pid = -1;
  std::string output;  // what arrived and has not been matched yet
  bool ended = false;
};

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "pty_driver: %s\n", what.c_str());
  exit(1);
}

void Start(Session& s, const std::string& directory, char** command) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  s.pid = forkpty(&s.master, nullptr, nullptr, &size);
  if (s.pid < 0) Fail("forkpty failed");
  if (s.pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm", 1);
    execvp(command[0], command);
    _exit(127);
  }
  fcntl(s.master, F_SETFL, fcntl(s.master, F_GETFL) | O_NONBLOCK);
}

// Reads what is waiting, within `timeout_ms`; false when the reader ended.
bool ReadSome(Session& s, int timeout_ms) {
  struct pollfd wait_in {s.master, POLLIN, 0};
  int ready = poll(&wait_in, 1, timeout_ms);
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return ready == 0;
  char buffer[65536];
  ssize_t n = read(s.master, buffer, sizeof buffer);
  if (n > 0) {
    s.output.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  s.ended = true;  // EIO: the reader closed the terminal
  return false;
}

// Waits until one of `texts` has arrived; returns its index and moves the
// output up to the end of it into `consumed`.
size_t WaitForAny(Session& s, const std::vector<std::string>& texts, std::string* consumed = nullptr) {
  const double deadline = NowMs() + kTimeoutMs;
  size_t searched = 0;
  for (;;) {
    size_t best = std::string::npos, which = 0;
    for (size_t k = 0; k < texts.size(); ++k) {
      size_t from = searched > texts[k].size() ? searched - texts[k].size() : 0;
      size_t at = s.output.find(texts[k], from);
      if (at != std::string::npos && (best == std::string::npos || at < best)) {
        best = at;
        which = k;
      }
    }
    if (best != std::string::npos) {
      if (consumed) consumed->assign(s.output, 0, best + texts[which].size());
      s.output.erase(0, best + texts[which].size());
      return which;
    }
    searched = s.output.size();
    if (s.ended || NowMs() > deadline) Fail("no \"" + texts[0] + "\" on the screen");
    ReadSome(s, 100);
  }
}

void WaitFor(Session& s, const std::string& text) { WaitForAny(s, {text}); }

void Send(Session& s, const std::string& keys) {
  if (write(s.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) Fail("write to the terminal failed");
}

// Reads until the reader ends; its resource use.
struct rusage WaitExit(Session& s) {
  const double deadline = NowMs() + kTimeoutMs;
  struct rusage usage {};
  int status = 0;
  for (;;) {
    pid_t done = wait4(s.pid, &status, WNOHANG, &usage);
    if (done == s.pid) break;
    if (NowMs() > deadline) {
      kill(s.pid, SIGKILL);
      Fail("the reader did not end");
    }
    if (!ReadSome(s, 50)) usleep(1000);
    s.output.clear();
  }
  close(s.master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the reader ended with a failure");
  return usage;
}

double CpuMs(const struct rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int RunMenu(const std::string& directory, char** command) {
  Session s;
  const double start = NowMs();
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  const double welcome = NowMs();
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  const double menu = NowMs();
  Send(s, "q");
  struct rusage usage = WaitExit(s);
  printf("welcome_ms=%.3f menu_ms=%.3f maxrss_kb=%ld\n", welcome - start, menu - start,
         usage.ru_maxrss);
  return 0;
}

// True when the message prompt that ends `screen` shows "[n/total]" with
// n = total.
bool LastMessage(const std::string& screen) {
  size_t open = screen.rfind('[');
  if (open == std::string::npos) return false;
  unsigned n = 0, total = 0;
  if (sscanf(screen.c_str() + open, "[%u/%u]", &n, &total) != 2) return false;
  return n == total;
}

int RunPaging(const std::string& directory, char** command) {
  Session s;
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  const double start = NowMs();
  Send(s, "r");
  const std::vector<std::string> marks = {"<more>", "(H)elp:  \x08"};
  unsigned screens = 0, messages = 0;
  for (;;) {
    std::string screen;
    const size_t which = WaitForAny(s, marks, &screen);
    ++screens;
    if (which == 0) {
      Send(s, " ");
      continue;
    }
    ++messages;
    if (LastMessage(screen)) break;
    Send(s, "n");
  }
  const double end = NowMs();
  Send(s, "q");
  WaitFor(s, "(Q)uit");
  Send(s, "q");
  struct rusage usage = WaitExit(s);
  printf("screens=%u messages=%u paging_ms=%.3f reader_cpu_ms=%.3f maxrss_kb=%ld\n", screens,
         messages, end - start, CpuMs(usage), usage.ru_maxrss);
  return 0;
}

// The counter "[n/total]" of the last message prompt in `screen`.
std::string LastCounter(const std::string& screen) {
  size_t open = screen.rfind("\r[");
  if (open == std::string::npos) return "";
  return screen.substr(open + 1, screen.find(']', open) - open);
}

void QuitFromMenu(Session& s) {
  WaitFor(s, "(Q)uit");
  Send(s, "q");
  WaitExit(s);
}

int RunSteps(const std::string& directory, unsigned count, char** command) {
  Session s;
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  const std::vector<std::string> marks = {"<more>", "(H)elp:  \x08"};
  Send(s, "r");
  WaitForAny(s, marks);
  const double start = NowMs();
  for (unsigned k = 0; k < count; ++k) {
    // At "<more>" N ends the page and moves on as well; the prompt written
    // on the way is passed over by waiting for the next message first.
    Send(s, "n");
    WaitFor(s, "Message #:  ");
    WaitForAny(s, marks);
  }
  const double end = NowMs();
  Send(s, "q");
  QuitFromMenu(s);
  printf("steps=%u steps_ms=%.3f\n", count, end - start);
  return 0;
}

int RunMyMail(const std::string& directory, unsigned count, char** command) {
  Session s;
  Start(s, directory, command);
  const std::vector<std::string> marks = {"<more>", "(H)elp:  \x08"};
  std::string screen;
  while (WaitForAny(s, marks, &screen) == 0) Send(s, " ");
  const std::string counter = LastCounter(screen);
  const double start = NowMs();
  for (unsigned k = 0; k < count; ++k) {
    Send(s, "n");
    WaitFor(s, "(H)elp:  \x08");
  }
  const double end = NowMs();
  Send(s, "n");
  WaitForAny(s, {"(H)elp:  \x08"}, &screen);
  if (counter.empty() || LastCounter(screen) != counter) Fail("the my-mail search found a message");
  Send(s, "q");
  QuitFromMenu(s);
  printf("searches=%u searches_ms=%.3f\n", count, end - start);
  return 0;
}

int RunSummary(const std::string& directory, unsigned count, char** command) {
  Session s;
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  const std::string prompt = "or (Q)uit : ";
  Send(s, "s");
  std::string screen;
  WaitForAny(s, {prompt}, &screen);
  unsigned pages = 0;
  const double start = NowMs();
  while (screen.find("(+) ") != std::string::npos) {
    Send(s, "+");
    WaitForAny(s, {prompt}, &screen);
    ++pages;
  }
  const double at_end = NowMs();
  for (unsigned k = 0; k < count; ++k) {
    Send(s, "+");
    WaitFor(s, prompt);
  }
  const double end = NowMs();
  Send(s, "q");
  QuitFromMenu(s);
  printf("pages=%u paging_ms=%.3f end_pages=%u end_ms=%.3f\n", pages, at_end - start, count,
         end - at_end);
  return 0;
}

// The number before " found" in the heading of the hits, 0 when none.
unsigned FoundCount(const std::string& screen) {
  const size_t found = screen.rfind(" found");
  if (found == std::string::npos) return 0;
  size_t digits = found;
  while (digits > 0 && screen[digits - 1] >= '0' && screen[digits - 1] <= '9') --digits;
  return static_cast<unsigned>(strtoul(screen.c_str() + digits, nullptr, 10));
}

int RunSearch(const std::string& directory, const std::string& text, char** command) {
  Session s;
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  Send(s, "/");
  WaitFor(s, "Search for: ");
  Send(s, text + "\r");
  WaitFor(s, "(W)hole packet? ");
  Send(s, "w");
  WaitFor(s, "(B)oth? ");
  const double start = NowMs();
  Send(s, "b");
  // The terminal turns the reader's CR LF into CR CR LF.  A search that
  // finds nothing says so in one line and is back at the menu.
  std::string screen;
  const size_t first = WaitForAny(s, {" found so far\r", " found\r", "No message holds"}, &screen);
  const double first_page = NowMs();
  if (first == 0) WaitForAny(s, {" found\r"}, &screen);
  const double end = NowMs();
  const unsigned hits = first == 2 ? 0 : FoundCount(screen);
  if (first != 2) {
    WaitFor(s, "(Q)uit: ");
    Send(s, "q");
  }
  QuitFromMenu(s);
  printf("hits=%u first_ms=%.3f search_ms=%.3f\n", hits, first_page - start, end - start);
  return 0;
}

int RunList(const std::string& directory, unsigned count, bool paused, char** command) {
  Session s;
  Start(s, directory, command);
  WaitFor(s, "Press a key ");
  Send(s, " ");
  WaitFor(s, "(Q)uit");
  const std::string prompt = "(Q)uit: ";
  double start = NowMs();
  Send(s, "l");
  WaitFor(s, prompt);
  const double first = NowMs() - start;
  if (paused) usleep(200000);
  double orders[4] = {};
  for (double& order : orders) {
    start = NowMs();
    Send(s, "o");
    WaitFor(s, prompt);
    order = NowMs() - start;
  }
  start = NowMs();
  for (unsigned k = 0; k < count; ++k) {
    Send(s, "\x1b[6~");  // PgDn
    WaitFor(s, prompt);
  }
  const double pages = NowMs() - start;
  Send(s, "q");
  QuitFromMenu(s);
  printf("first_ms=%.3f thread_ms=%.3f subject_ms=%.3f sender_ms=%.3f date_ms=%.3f pages=%u pages_ms=%.3f\n", first,
         orders[0], orders[1], orders[2], orders[3], count, pages);
  return 0;
}

// Ends the program of the session once it has shown what was waited for.
void EndSession(Session& s) {
  kill(s.pid, SIGTERM);
  for (int waited = 0; waited < 2000 && waitpid(s.pid, nullptr, WNOHANG) == 0; waited += 10) {
    ReadSome(s, 10);
  }
  if (waitpid(s.pid, nullptr, WNOHANG) == 0) {
    kill(s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
  }
  close(s.master);
}

int RunRoad(const std::string& directory, const std::string& text, const char* first, char** command) {
  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execl(first, first, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the first program failed");
  const double first_done = NowMs();
  Session s;
  Start(s, directory, command);
  WaitFor(s, text);
  const double shown = NowMs();
  EndSession(s);
  printf("road_ms=%.3f first_ms=%.3f\n", shown - start, first_done - start);
  return 0;
}

int RunUntil(const std::string& directory, const std::string& text, char** command) {
  Session s;
  const double start = NowMs();
  Start(s, directory, command);
  WaitFor(s, text);
  const double shown = NowMs();
  EndSession(s);
  printf("until_ms=%.3f\n", shown - start);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: pty_driver menu|page|steps|mymail|summary DIRECTORY [COUNT] COMMAND [ARGS...]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string mode = argv[1];
  if (mode == "menu") return RunMenu(argv[2], argv + 3);
  if (mode == "page") return RunPaging(argv[2], argv + 3);
  if (argc < 5) {
    fprintf(stderr, "usage: pty_driver steps|mymail|summary DIRECTORY COUNT COMMAND [ARGS...]\n"
                    "       pty_driver until DIRECTORY TEXT COMMAND [ARGS...]\n"
                    "       pty_driver road DIRECTORY TEXT FIRST COMMAND [ARGS...]\n");
    return 2;
  }
  if (mode == "until") return RunUntil(argv[2], argv[3], argv + 4);
  if (mode == "search") return RunSearch(argv[2], argv[3], argv + 4);
  if (mode == "road" && argc >= 6) return RunRoad(argv[2], argv[3], argv[4], argv + 5);
  const unsigned count = static_cast<unsigned>(strtoul(argv[3], nullptr, 10));
  if (mode == "steps") return RunSteps(argv[2], count, argv + 4);
  if (mode == "mymail") return RunMyMail(argv[2], count, argv + 4);
  if (mode == "summary") return RunSummary(argv[2], count, argv + 4);
  if (mode == "list" || mode == "list-paused") return RunList(argv[2], count, mode == "list-paused", argv + 4);
  fprintf(stderr, "pty_driver: unknown mode %s\n", mode.c_str());
  return 2;
}
