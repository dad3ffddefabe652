// The scripted test console: keys in order, lines up to CR or LF, typed
// ahead keys seen as waiting, the exact bytes written captured.
#include <gtest/gtest.h>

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

class ConsoleScriptTest : public ReaderTest {};

TEST_F(ConsoleScriptTest, CapturesTheUnchangedByteStream) {
  const std::string bytes = "\x0c\x1b[2J\x1b[1;1H\r\xC4\x01\x1b]0;t\x07" + std::string(1, '\0');
  ConsoleWrite(bytes);
  ConsoleWriteChar('\xFF');
  EXPECT_EQ(Output(), bytes + "\xFF");
  ClearOutput();
  EXPECT_EQ(Output(), "");
}

TEST_F(ConsoleScriptTest, KeysInOrderThenTheEnd) {
  Keys(std::string("a\0H\r", 4));
  EXPECT_FALSE(ScriptExhausted());
  EXPECT_EQ(ReadKeyByte(), 'a');
  EXPECT_EQ(ReadKeyByte(), 0);
  EXPECT_EQ(ReadKeyByte(), 0x48);
  EXPECT_EQ(ReadKeyByte(), '\r');
  EXPECT_FALSE(ScriptExhausted());
  EXPECT_EQ(RunCaught([] { ReadKeyByte(); }), 0);
  EXPECT_TRUE(ScriptExhausted());
  ConsoleUseScript("z");
  EXPECT_FALSE(ScriptExhausted());
  EXPECT_EQ(ReadKeyByte(), 'z');
}

TEST_F(ConsoleScriptTest, OnlyTypedAheadKeysAreWaiting) {
  Keys("x");
  EXPECT_FALSE(KeyIsWaiting());
  EXPECT_EQ(ReadKeyByte(), 'x');
  ScriptTypeAhead("y");
  EXPECT_TRUE(KeyIsWaiting());
  EXPECT_TRUE(KeyIsWaiting());  // looking does not take the key
  EXPECT_EQ(ReadKeyByte(), 'y');
  EXPECT_FALSE(KeyIsWaiting());
}

TEST_F(ConsoleScriptTest, LinesEndAtCrOrLfAndAreCut) {
  Keys("hello\rworld\nabcdefgh\rX");
  EXPECT_EQ(TypedLine(36), "hello");
  EXPECT_EQ(TypedLine(36), "world");
  EXPECT_EQ(TypedLine(3), "abc");  // the rest of the line is dropped with it
  EXPECT_EQ(ReadKeyByte(), 'X');
  EXPECT_EQ(RunCaught([] { std::string line; ReadInputLine(10, line); }), 0);
  EXPECT_TRUE(ScriptExhausted());
}

TEST_F(ConsoleScriptTest, EmptyLine) {
  Keys("\r");
  EXPECT_EQ(TypedLine(10), "");
  EXPECT_FALSE(ScriptExhausted());
}

}  // namespace
