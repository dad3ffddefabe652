// The console device when standard input is a pipe or a file: bytes read
// plainly, lines up to CR or LF, and the end of input ends the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/console_device.h"
#include "platform/program_exit.h"
#include "tests/support/reader_test.h"

namespace {

// A typed line that is not cancelled.
std::string TypedLine(size_t max_length) {
  std::string line;
  EXPECT_TRUE(ReadInputLine(max_length, line));
  return line;
}

class ConsolePipeTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    saved_stdin_ = dup(STDIN_FILENO);
  }
  void TearDown() override {
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    ConsoleUseScript("");
    ReaderTest::TearDown();
  }
  // Standard input becomes a file holding `bytes`; the device reads it.
  void Input(const std::string& bytes) {
    WriteFile("input.bin", bytes);
    int fd = open("input.bin", O_RDONLY);
    dup2(fd, STDIN_FILENO);
    close(fd);
    ConsoleUseTerminal();
  }
  // Standard input becomes a pipe; returns its write end.
  int InputPipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    ConsoleUseTerminal();
    return fds[1];
  }
  int saved_stdin_ = -1;
};

TEST_F(ConsolePipeTest, KeysAreThePlainBytes) {
  Input("a\x1b[A\r");
  const std::string expected = "a\x1b[A\r";
  for (char c : expected) EXPECT_EQ(ReadKeyByte(), static_cast<unsigned char>(c));
  EXPECT_EQ(RunCaught([] { ReadKeyByte(); }), 0);
  EXPECT_EQ(RunCaught([] { ReadKeyByte(); }), 0);  // and again: never a spin or a hang
}

TEST_F(ConsolePipeTest, LinesAndTheEndOfInput) {
  Input("first line\r\nsecond\nthird\rk" "last without end");
  EXPECT_EQ(TypedLine(80), "first line");
  EXPECT_EQ(TypedLine(3), "sec");
  EXPECT_EQ(TypedLine(80), "third");
  EXPECT_EQ(ReadKeyByte(), 'k');
  EXPECT_EQ(TypedLine(80), "last without end");
  EXPECT_EQ(RunCaught([] { std::string line; ReadInputLine(80, line); }), 0);
}

TEST_F(ConsolePipeTest, AScriptIsNeverTypedAhead) {
  // What a pipe holds answers the prompts in turn: no key is ever waiting
  // (so nothing is discarded and no listing stops early), yet every byte is
  // read in order.
  int writer = InputPipe();
  EXPECT_FALSE(KeyIsWaiting());
  ASSERT_EQ(write(writer, "xy", 2), 2);
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_EQ(ReadKeyByte(), 'x');
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_EQ(ReadKeyByte(), 'y');
  close(writer);
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_EQ(RunCaught([] { ReadKeyByte(); }), 0);
}

}  // namespace
