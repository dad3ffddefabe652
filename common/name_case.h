// Name capitalising, shared by the reader and the converter.
#pragma once

#include <string>

// A to Z become a to z; every other byte is returned unchanged.
unsigned char LowerLetter(unsigned char byte);
unsigned char UpperLetter(unsigned char byte);
// The text with a to z in upper case, every other byte unchanged.
std::string UpperCaseLetters(const std::string& text);
// The letter in lower or upper case: A to Z, and the letters of code page
// 437 that it holds in both forms (the pairs listed under CapitalizeName);
// every other byte is returned unchanged.
unsigned char Cp437LowerCase(unsigned char byte);
unsigned char Cp437UpperCase(unsigned char byte);
// A name as the board or the user wrote it, re-cased only where it was
// written in one case: a name holding both capital and small letters is
// kept as it stands.  In a name of one case each blank-separated word gets
// its first letter upper case and the rest lower case, any byte that is not
// a letter starting a new word within it ("JOHN O'BRIEN-SMITH" becomes
// "John O'Brien-Smith", "mcdonald" "Mcdonald"); a word holding a digit (a
// call sign) or "@" (an Internet address) keeps its case.  Trailing blanks
// are removed.  Letters are A to Z, a to z and the accented letters of code
// page 437: those with both forms there (ü Ü, é É, ä Ä, å Å, ç Ç, æ Æ, ö Ö,
// ñ Ñ) change case, the others (à, ß, ...) keep their one form and are of
// neither case.
void CapitalizeName(std::string& name);
// True when the two names are the same but for the case of their letters
// (trailing blanks count).
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
