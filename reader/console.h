// The reader's console helpers: screen sequences, keys, prompts, and the
// small text helpers for numbers and names.
#pragma once

#include <cstdint>
#include <string>

#include "common/name_case.h"

void ClearScreen();
void HighlightOn();
void HighlightOff();

void WriteText(const std::string& text);  // no line end
void WriteLine(const std::string& text);  // text, then CR LF
void NewLine();                           // CR LF

unsigned char ReadKey();
bool KeyWaiting();
// Waits `ms` milliseconds; the passage of midnight counts as elapsed time.
void Delay(uint16_t ms);

// One command key of `commands` (upper case) or 1 to 5 digits.
std::string ReadCommandOrNumber(const std::string& commands);
// Free-text prompt answer: one line, cut to `max_length` bytes.
std::string ReadPromptAnswer(size_t max_length);
// One-key question: the prompt, a key read without echo, the key echoed, end
// of line; true for "Y" or "y".
bool AskYesNo(const std::string& prompt);
// The same, returning the key itself (for questions with more answers).
unsigned char AskKey(const std::string& prompt);

std::string HexDigits(uint16_t value, uint16_t digits);
std::string TwoDigits(uint16_t value);
std::string UnsignedText(uint16_t value);
bool FileOpensForReading(const std::string& path);
