// Test program standing in for a full-screen editor that dies without
// cleaning up: `raw_mode_editor FILE` puts its terminal into raw mode (no
// echo, no line editing, no signal keys), appends a line to FILE, writes its
// process id to RAWEDIT.PID in the current directory and waits to be killed.
// A test kills it (or the reader) and then checks which terminal mode is
// left behind.
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
  struct termios mode;
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  if (argc > 1) {
    std::ofstream text(argv[1], std::ios::binary | std::ios::app);
    text << "Written in raw mode\r\n";
  }
  {
    std::ofstream pid("RAWEDIT.PID", std::ios::binary | std::ios::trunc);
    pid << getpid() << '\n';
  }
  // Bounded, so a test that fails to kill it leaves nothing running long.
  for (int i = 0; i < 600; ++i) usleep(100 * 1000);
  return 0;
}
