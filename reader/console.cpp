// Console output, screen and colour sequences, keys and prompts for the
// reader.
#include "reader/console.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/dos_file.h"
#include "platform/key_decoding.h"
#include "platform/program_exit.h"
#include "reader/reader_state.h"
#include "reader/screen_size.h"

// A text written since the last reset held an ESC: a colour may be on.
static bool g_colour_may_be_on = false;

void EndPacketColours() {
  if (!g_colour_may_be_on) return;
  ConsoleWrite("\x1b[0m");
  g_colour_may_be_on = false;
}

void ForgetPacketColours() { g_colour_may_be_on = false; }

void ClearScreen() {
  // Comes before the erase because many terminals fill the cleared screen with the current
  // background colour.
  EndPacketColours();
  ConsoleWrite("\x0c\x1b[2J\x1b[1;1H\r");
}

void HighlightOn() {
  if (!g_settings.highlight) return;
  ConsoleWrite("\x1b[0m\x1b[1m");
  // The reset sent ahead of bold also ended any packet colour. With highlight off nothing is sent,
  // so the flag has to stay as it is.
  g_colour_may_be_on = false;
}

void HighlightOff() {
  if (!g_settings.highlight) return;
  ConsoleWrite("\x1b[0m");
  g_colour_may_be_on = false;
}

// Any ESC counts, whether or not it starts a colour. Plain text never clears the flag, since an
// earlier colour may still be on.
static void NoteColours(const std::string& text) {
  if (text.find('\x1b') != std::string::npos) g_colour_may_be_on = true;
}

// Texts go to the console as outside text: only the reader's own
// sequences (ClearScreen, highlight) and line ends (NewLine,
// CarriageReturn, LineFeed, CursorBack) may move the cursor or erase; a control byte
// in a text shows as its glyph.
void WriteText(const std::string& text) {
  NoteColours(text);
  ConsoleWriteText(text);
}

void WriteLine(const std::string& text) {
  NoteColours(text);
  ConsoleWriteText(text);
  ConsoleWrite("\r\n");
}

void NewLine() { ConsoleWrite("\r\n"); }

void CarriageReturn() { ConsoleWrite("\r"); }

void LineFeed() { ConsoleWrite("\n"); }

void CursorBack() { ConsoleWrite("\x08"); }

KeyPress ReadKeyPress() {
  KeyPress key;
  key.byte = ReadKeyByte();
  if (key.byte == 0) {
    key.extended = true;
    // The scan code is taken at once; left waiting, the Up key's 72 would be read next as the
    // letter H.
    key.scan = ReadKeyByte();
  }
  FollowTerminalSize();  // a window resized while the reader waited
  return key;
}

unsigned char ReadKey() { return ReadKeyPress().byte; }

unsigned char ReadKeyWithMeanings(const std::vector<ExtendedKeyMeaning>& meanings) {
  for (;;) {
    KeyPress key = ReadKeyPress();
    if (!key.extended) return key.byte;
    // The first entry with this scan code wins; without one the key is discarded and the wait goes
    // on.
    for (const ExtendedKeyMeaning& meaning : meanings)
      if (meaning.scan == key.scan) return meaning.acts_as;
  }
}

bool KeyWaiting() { return KeyIsWaiting(); }

static uint32_t HundredthsSinceMidnight(const LocalTime& t) {
  return ((t.hour * 60u + t.minute) * 60u + t.second) * 100u + t.hundredth;
}

// Waits `ms` milliseconds in steps of at most `step_ms`; with `key_ends`
// a waiting key ends the wait early.
static void Wait(uint16_t ms, uint32_t step_ms, bool key_ends) {
  ConsoleFlush();
  constexpr uint32_t kDay = 24u * 60 * 60 * 100;
  const uint32_t start = HundredthsSinceMidnight(PlatformNow());
  const uint32_t wanted = ms / 10u;
  for (;;) {
    if (key_ends && KeyWaiting()) return;
    uint32_t now = HundredthsSinceMidnight(PlatformNow());
    uint32_t elapsed = (now + kDay - start) % kDay;
    if (elapsed > wanted) return;
    PlatformSleep(std::min<uint32_t>((wanted - elapsed + 1) * 10, step_ms));
  }
}

void Delay(uint16_t ms) { Wait(ms, UINT32_MAX, false); }

void DelayUntilKey(uint16_t ms) { Wait(ms, 50, true); }

static const unsigned char kBackspace = 0x08, kDelete = 0x7f, kEnter = 0x0d;

std::string ReadCommandOrNumber(const std::string& commands) {
  // Backspace, delete, Enter and the digits take 13 of the 17 places, so at
  // most four command characters can be accepted.
  std::string accepted = std::string("\x08\x7f\r") + "0123456789" + commands.substr(0, 8);
  accepted.resize(std::min<size_t>(accepted.size(), 17));
  auto is_command = [&](unsigned char key) {
    // The search starts behind the three editing keys and ten digits, so only command characters
    // match.
    return accepted.find(static_cast<char>(key), 13) != std::string::npos;
  };
  for (;;) {
    unsigned char key;
    do {
      key = UpperLetter(ReadKey());
    } while (!IsDigit(key) && !is_command(key));
    ConsoleWriteChar(static_cast<char>(key));
    // A command as first key answers at once, without Enter.
    if (is_command(key)) return std::string(1, static_cast<char>(key));
    std::string digits(1, static_cast<char>(key));
    for (;;) {
      key = UpperLetter(ReadKey());
      if (accepted.find(static_cast<char>(key)) == std::string::npos) continue;
      bool editing = key == kBackspace || key == kDelete || key == kEnter;
      // After five digits only Backspace, Delete and Enter still work; command keys are ignored
      // too.
      if (digits.size() >= 5 && !editing) continue;
      // A command typed after fewer than five digits discards them: 1, 2, Q returns "Q" when Q is
      // a command.
      if (is_command(key)) return std::string(1, static_cast<char>(key));
      if (key == kEnter) {
        NewLine();
        return digits;
      }
      if (key == kBackspace || key == kDelete) {
        ConsoleWrite("\x08 \x08");
        digits.pop_back();
        // Leaving the inner loop here also means that Enter can never return an empty number.
        if (digits.empty()) break;  // wait for a first key again
        continue;
      }
      ConsoleWriteChar(static_cast<char>(key));
      digits += static_cast<char>(key);
    }
  }
}

bool ReadPromptLine(size_t max_length, std::string& answer) {
  ConsoleFlush();
  return ReadInputLine(max_length, answer);
}

std::string ReadPromptAnswer(size_t max_length) {
  std::string answer;
  ReadPromptLine(max_length, answer);
  return answer;
}

bool AskNonBlank(const std::string& prompt, size_t max_length, const std::string& needed,
                 std::string& answer) {
  for (;;) {
    WriteText(prompt);
    if (!ReadPromptLine(max_length, answer)) return false;
    if (answer.find_first_not_of(' ') != std::string::npos) return true;
    WriteLine(needed);
  }
}

void SayCancelled() {
  WriteLine("Cancelled");
  Delay(1000);
}

unsigned char AskKey(const std::string& prompt) {
  WriteText(prompt);
  KeyPress press;
  do {
    press = ReadKeyPress();  // cursor and function keys answer nothing
  } while (press.extended);
  unsigned char key = press.byte;
  if (key >= 0x20 && key != 0x7F) ConsoleWriteChar(static_cast<char>(key));
  NewLine();
  return key;
}

bool AskYesNo(const std::string& prompt) {
  unsigned char key = AskKey(prompt);
  return key == 'Y' || key == 'y';
}

bool FileOpensForReading(const std::string& path) {
  DosFile file;
  if (DosOpenRead(path, file) != kDosOk) return false;
  DosClose(file);
  return true;
}
