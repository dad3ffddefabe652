// The reader's console helpers: screen sequences, keys, prompts, and the
// small text helpers for numbers and names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/name_case.h"

void ClearScreen();
void HighlightOn();
void HighlightOff();

// Texts from the packet may carry colour sequences.  The reader takes them
// off before its own lines: EndPacketColours writes ESC "[0m" when a text
// written since the last reset held an ESC (and nothing otherwise, so
// plain screens keep their exact bytes).  ClearScreen does it first.
void EndPacketColours();
// Forgets that a colour may be on (a new start of the reader).
void ForgetPacketColours();

void WriteText(const std::string& text);  // no line end
void WriteLine(const std::string& text);  // text, then CR LF
void NewLine();                           // CR LF
void CarriageReturn();                    // CR alone: back to the line's start
void LineFeed();                          // LF alone: down a row
void CursorBack();                        // BS: the cursor one column back

// One key as the user pressed it.  A cursor or function key arrives as 0
// followed by its PC scan code; the pair is one key, given with `extended`
// set and byte 0, so its scan code is never taken for the letter of the
// same code.
struct KeyPress {
  unsigned char byte = 0;
  bool extended = false;
  unsigned char scan = 0;  // the scan code of an extended key
};
KeyPress ReadKeyPress();
// What a cursor or function key means at one prompt: the plain key it
// acts as there.
struct ExtendedKeyMeaning {
  unsigned char scan;
  unsigned char acts_as;
};
// Reads keys until a plain key, or a cursor or function key that
// `meanings` names, comes; returns the plain key or the key it acts as.
// Every other cursor or function key does nothing.
unsigned char ReadKeyWithMeanings(const std::vector<ExtendedKeyMeaning>& meanings);
// One key's byte: 0 for a cursor or function key (read whole).
unsigned char ReadKey();
bool KeyWaiting();
// Waits `ms` milliseconds; the passage of midnight counts as elapsed time.
void Delay(uint16_t ms);
// The same, ended early by a key (left waiting for whoever reads next).
void DelayUntilKey(uint16_t ms);

// One command key of `commands` (upper case) or 1 to 5 digits.
std::string ReadCommandOrNumber(const std::string& commands);
// Free-text prompt answer: one line of at most `max_length` bytes, typed
// with the line editor (platform/line_editor.h).  False when the user
// cancelled the prompt (Esc, Ctrl-C, Ctrl-G): the command then does
// nothing further.
bool ReadPromptLine(size_t max_length, std::string& answer);
// The same where a cancelled prompt counts as an empty answer.
std::string ReadPromptAnswer(size_t max_length);
// Writes `prompt` and reads an answer that is not blank: after a blank one
// it writes `needed` and asks again.  False when the user cancelled.
bool AskNonBlank(const std::string& prompt, size_t max_length, const std::string& needed,
                 std::string& answer);
// The one line a command writes when its prompt was cancelled, with the
// usual one-second pause.
void SayCancelled();
// One-key question: the prompt, a key read without echo, the key echoed
// (a control key such as Backspace, Ctrl-C or Esc is not), end of line;
// true for "Y" or "y".
bool AskYesNo(const std::string& prompt);
// The same, returning the key itself (for questions with more answers).
unsigned char AskKey(const std::string& prompt);
constexpr unsigned char kEscKey = 0x1B;

bool FileOpensForReading(const std::string& path);
