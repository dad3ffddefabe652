// Name capitalising, shared by the reader and the converter.
#pragma once

#include <string>

// A to Z become a to z; every other byte is returned unchanged.
unsigned char LowerLetter(unsigned char byte);
unsigned char UpperLetter(unsigned char byte);
// First letter of each word upper case, the rest lower case; any byte that
// is not an ASCII letter starts a new word; trailing blanks are removed.
void CapitalizeName(std::string& name);
