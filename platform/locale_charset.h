// Whether the user's locale works in UTF-8: the editor then reads and
// writes UTF-8, and the prepared message is converted for it.
#pragma once

// True when the locale the environment names (LC_ALL, LC_CTYPE, LANG) has
// the character set UTF-8.  Asked once; the program's own locale is not
// changed.
bool LocaleIsUtf8();
// For tests: 1 or 0 fixes the answer, -1 asks the environment again.
void SetLocaleIsUtf8ForTests(int answer);
