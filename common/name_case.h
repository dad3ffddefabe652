// Name capitalising, shared by the reader and the converter.
#pragma once

#include <string>

// A to Z become a to z; every other byte is returned unchanged.
unsigned char LowerLetter(unsigned char byte);
unsigned char UpperLetter(unsigned char byte);
// First letter of each word upper case, the rest lower case; any byte that
// is not a letter starts a new word; trailing blanks are removed.  Letters
// are A to Z, a to z and the accented letters of code page 437: those with
// both forms there (ü Ü, é É, ä Ä, å Å, ç Ç, æ Æ, ö Ö, ñ Ñ) change case, the
// others (à, ß, ...) keep their form.
void CapitalizeName(std::string& name);
