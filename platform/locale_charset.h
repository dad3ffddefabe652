// The terminal's character set, decided once by one rule and used both
// ways: for the screen and the keys, and for the prepared message the
// editor reads and writes.
//
// The rule: the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG, the first one set and not empty).  Its character set is the
// terminal's.  Where the locale names none (none of them set, "C",
// "POSIX") or is not installed, the terminal is taken to be UTF-8, as the
// screen always was.  Another character set (ISO-8859-1, KOI8-R, CP437,
// ...) is converted to and from with iconv; what it lacks shows as "?".
#pragma once

#include <string>

// True when the terminal's character set is UTF-8.
bool TerminalIsUtf8();
// The character set's name as iconv knows it ("UTF-8", "ISO-8859-1", ...).
const std::string& TerminalCodeset();
// For tests: fixes the character set; "" decides it from the environment
// again.
void SetTerminalCodesetForTests(const std::string& codeset);

// UTF-8 text in the terminal's character set ("?" for a character it has
// no form for); unchanged on a UTF-8 terminal.
std::string Utf8ToTerminal(const std::string& utf8);
// Text in the terminal's character set as UTF-8 ("?" for a byte that is no
// character of it); unchanged on a UTF-8 terminal.
std::string TerminalToUtf8(const std::string& bytes);
