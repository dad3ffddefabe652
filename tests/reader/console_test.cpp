/*
 * Feeds scripted keys to the reader's console routines and compares the exact bytes they write,
 * escape sequences and line ends included. Keys adds to a queue that the prompts consume, and
 * Output gathers text until ClearOutput, so both carry over between calls within a test. Delay
 * runs against a settable clock with counted sleep. Number and name formatting and the file check
 * are tested on their return values.
 */
#include <gtest/gtest.h>

#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "tests/support/reader_test.h"

class ConsoleTest : public ReaderTest {};

TEST_F(ConsoleTest, ScreenSequencesFollowTheHighlightSwitch) {
  g_settings.highlight = false;
  ClearScreen();
  HighlightOn();
  HighlightOff();
  // Only the clear sequence is expected: with the switch off both highlight calls write nothing.
  EXPECT_EQ(Output(), std::string("\x0c\x1b[2J\x1b[1;1H\r"));
  ClearOutput();
  g_settings.highlight = true;
  HighlightOn();
  HighlightOff();
  EXPECT_EQ(Output(), std::string("\x1b[0m\x1b[1m\x1b[0m"));
}

TEST_F(ConsoleTest, ColoursFromPacketTextAreTakenOffBeforeTheReadersLines) {
  // Only after a text that held an ESC, and once.
  WriteLine("plain");
  ClearScreen();
  EXPECT_EQ(Output(), std::string("plain\r\n\x0c\x1b[2J\x1b[1;1H\r"));
  ClearOutput();
  WriteText("\x1b[1;31mred area name");
  ClearScreen();
  ClearScreen();
  // One reset precedes the first clear and none the second, because writing the reset also ends
  // the pending state.
  EXPECT_EQ(Output(), std::string("\x1b[1;31mred area name\x1b[0m\x0c\x1b[2J\x1b[1;1H\r"
                                  "\x0c\x1b[2J\x1b[1;1H\r"));
  ClearOutput();
  WriteLine("\x1b[32mgreen");
  EndPacketColours();
  EndPacketColours();
  EXPECT_EQ(Output(), std::string("\x1b[32mgreen\r\n\x1b[0m"));
}

// A command key that ends a number is not echoed: "12+" returns "+" but shows only "12". Enter
// returns the digits and adds a line end.
struct CommandCase {
  const char* keys;
  const char* result;
  const char* echo;
};

TEST_F(ConsoleTest, ReadCommandOrNumberCases) {
  const CommandCase cases[] = {
      {"q", "Q", "Q"},
      {"12+", "+", "12"},
      // Backspace with one digit typed waits for a first key again.
      {"1\x08-", "-", "1\x08 \x08-"},
      {"123456\r", "12345", "12345\r\n"},
      // Enter and backspace as first keys are ignored, so are other keys.
      {"\r\x08x7\r", "7", "7\r\n"},
      {"42\x7f" "3\r", "43", "42\x08 \x08" "3\r\n"},
      // With five digits a command key is ignored until Enter.
      {"12345Q\r", "12345", "12345\r\n"},
  };
  for (const CommandCase& c : cases) {
    ClearOutput();
    Keys(c.keys);
    EXPECT_EQ(ReadCommandOrNumber("+-Q"), c.result) << c.keys;
    EXPECT_EQ(Output(), c.echo) << c.keys;
  }
}

TEST_F(ConsoleTest, OnlyTheFirstFourCommandsCanBeAccepted) {
  // "E" is fifth in the list and is skipped, "A" returns at once, and "1" stays queued for the
  // next call.
  Keys("EA1\r");
  EXPECT_EQ(ReadCommandOrNumber("ABCDE"), "A");
  Keys("\r");  // the leftover "1" is read as a first digit
  EXPECT_EQ(ReadCommandOrNumber("ABCDE"), "1");
}

TEST(TextHelpers, NumbersAndNames) {
  EXPECT_EQ(HexDigits(762, 2), "FA");
  EXPECT_EQ(HexDigits(2, 1), "2");
  // A count of 0 still gives one digit: 31 is 1Fh, so "F" remains.
  EXPECT_EQ(HexDigits(31, 0), "F");
  EXPECT_EQ(HexDigits(0x2FA, 4), "02FA");
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(93), "93");
  EXPECT_EQ(UnsignedDecimal(0xFFFF), "65535");
  std::string name = "JOHN O'BRIEN-SMITH       ";
  CapitalizeName(name);
  EXPECT_EQ(name, "John O'Brien-Smith");
  name = "mcdonald";
  CapitalizeName(name);
  EXPECT_EQ(name, "Mcdonald");
}

TEST_F(ConsoleTest, DelayEndsAfterTheTimeEvenAcrossMidnight) {
  for (int start_second : {58, 30}) {
    SetClock(1996, 12, 31, 23, 59, start_second);
    ResetSleptMilliseconds();
    Delay(1000);
    EXPECT_GE(SleptMilliseconds(), 1000u);
    EXPECT_LE(SleptMilliseconds(), 1100u);
  }
  // The clock still stands where the last pass left it: 23:59:30 plus one second of counted sleep.
  LocalTime after = PlatformNow();
  EXPECT_EQ(after.second, 31);
  // Here the wait does cross midnight. An end time kept as second of the day would be 86399 + 1 =
  // 86400, which the clock never shows.
  SetClock(1996, 12, 31, 23, 59, 59);
  Delay(1000);
  after = PlatformNow();
  EXPECT_EQ(after.year, 1997);
  EXPECT_EQ(after.hour, 0);
}

TEST_F(ConsoleTest, ACursorOrFunctionKeyIsNoAnswer) {
  // PgDn arrives as 0 and 51h ("Q"), Down as 0 and 50h ("P"); a scan code
  // may equal any letter, "Y" (59h) included.  None of them answers.
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes; as a plain C string this would end before its first key.
  Keys("\0Q\0P"s + "7\r");
  EXPECT_EQ(ReadCommandOrNumber("+-Q"), "7");
  Keys("\0Y"s + "n");
  EXPECT_FALSE(AskYesNo("Private? "));
  Keys("\0Q"s + "g");
  EXPECT_EQ(AskKey("Quote? "), 'g');
  EXPECT_EQ(Output(), "7\r\nPrivate? n\r\nQuote? g\r\n");
}

TEST_F(ConsoleTest, YesNoQuestionEchoesTheKey) {
  Keys("yN");
  EXPECT_TRUE(AskYesNo("Private? "));
  EXPECT_FALSE(AskYesNo("Again? "));
  EXPECT_EQ(Output(), "Private? y\r\nAgain? N\r\n");
}

TEST_F(ConsoleTest, OneKeyQuestionsDoNotEchoControlKeys) {
  const unsigned char keys[] = {0x08, 0x7F, 0x03, 0x1B, 0x0D, 0x01};
  for (unsigned char key : keys) {
    ClearOutput();
    Keys(std::string(1, static_cast<char>(key)));
    // The caller still receives the control key; only its echo is dropped, leaving the prompt and
    // line end.
    EXPECT_EQ(AskKey("Quote? "), key);
    EXPECT_EQ(Output(), "Quote? \r\n") << static_cast<int>(key);
  }
}

TEST_F(ConsoleTest, FileOpensForReadingSaysWhetherTheFileIsThere) {
  EXPECT_FALSE(FileOpensForReading("VMBSTATE.VMB"));
  WriteFile("VMBSTATE.VMB", "D1993 12 21 2 \r\n");
  EXPECT_TRUE(FileOpensForReading("VMBSTATE.VMB"));
  // The lower-case spelling must find the upper-case file even where the file system tells case
  // apart.
  EXPECT_TRUE(FileOpensForReading("vmbstate.vmb"));
}
