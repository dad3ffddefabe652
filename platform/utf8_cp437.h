// Code page 437 and UTF-8: the Unicode form of each CP 437 byte, and the
// CP 437 byte of each Unicode character that has one.
#pragma once

#include <cstdint>
#include <string>

// The character a CP 437 byte shows (00h to 1Fh as their PC glyphs).
uint32_t Cp437CodePoint(unsigned char byte);
// The CP 437 byte for a Unicode character from 80h on ("?" when there is
// none); `found` says whether there was one.
char Cp437ForCodePoint(uint32_t code_point, bool* found = nullptr);
void AppendUtf8(std::string& out, uint32_t code_point);
// Decodes one UTF-8 character starting at `i`; returns its length, or 0
// when the bytes there are not a well-formed character.
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& code_point);
// UTF-8 text typed at a prompt turned into CP 437 ("?" where none exists,
// and for each byte that is not UTF-8).
std::string Utf8ToCp437(const std::string& text);

// True when `text` is well-formed UTF-8 holding at least one character of
// more than one byte: text that can only have been written as UTF-8.
bool IsMultiByteUtf8(const std::string& text);

// CP 437 text in UTF-8 for an editor: each byte from 80h as its character;
// ASCII and the control bytes below 20h stay as they are.
std::string Cp437ToUtf8(const std::string& text);
// The characters of an editor's text that CP 437 has no form for.
struct Cp437Changes {
  size_t plain = 0;   // given their plain form (the em dash as "--", the euro sign as "EUR")
  size_t marked = 0;  // with no plain form either: "?"
};
// UTF-8 text from an editor in CP 437: a character without a CP 437 form
// takes its plain form from iconv's transliteration into ASCII (curly
// quotes become straight ones, the ellipsis "...", the euro sign "EUR"),
// "?" where there is none; each is counted in `changes`.  A byte that is
// not part of well-formed UTF-8 is taken as the CP 437 byte it is.
std::string EditorUtf8ToCp437(const std::string& text, Cp437Changes& changes);
// The plain (ASCII) form of a character, by iconv's transliteration; ""
// when it has none.
std::string PlainForm(uint32_t code_point);
