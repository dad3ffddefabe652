// Test program standing in for a full-screen editor that takes part in job
// control as nano and vim do: `job_editor FILE` puts its terminal into raw
// mode and shows "EDITOR: " and the text typed so far.  Ctrl-Z (a key in
// raw mode) or SIGTSTP from outside puts the terminal's mode back and stops
// the editor; once continued it takes its raw mode again and draws its text
// again.  Enter appends the text and CR LF to FILE and ends the editor,
// the terminal's mode put back.  It ends by itself after a minute without a
// key, so a test that fails leaves nothing running long.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

struct termios g_original;
volatile sig_atomic_t g_stop_asked = 0;

void NoteStop(int) { g_stop_asked = 1; }

void Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void EnterRaw() {
  struct termios raw = g_original;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

void Draw(const std::string& text) { Write("\x1b[2J\x1b[HEDITOR: " + text); }

void CatchStop() {
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

// As an editor suspends: the terminal as it was, then the stop of the
// whole process group; on continuing, raw mode and the screen again.
void Suspend(const std::string& text) {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_original);
  signal(SIGTSTP, SIG_DFL);
  kill(0, SIGTSTP);
  CatchStop();
  EnterRaw();
  Draw(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || tcgetattr(STDIN_FILENO, &g_original) != 0) return 2;
  CatchStop();
  EnterRaw();
  std::string text;
  Draw(text);
  for (int idle_ms = 0; idle_ms < 60000;) {
    if (g_stop_asked) {
      g_stop_asked = 0;
      Suspend(text);
    }
    struct pollfd in {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, 100);
    if (ready <= 0) {
      if (ready == 0) idle_ms += 100;
      continue;
    }
    idle_ms = 0;
    char key = 0;
    const ssize_t n = read(STDIN_FILENO, &key, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    if (key == 0x1a) {
      Suspend(text);
    } else if (key == '\r') {
      std::ofstream file(argv[1], std::ios::binary | std::ios::app);
      file << text << "\r\n";
      break;
    } else if (key >= 0x20 && key < 0x7f) {
      text += key;
      Write(std::string(1, key));
    }
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_original);
  return 0;
}
