// Small text helpers of the composing commands.
#pragma once

#include <string>

bool StartsWith(const std::string& text, const std::string& prefix);
// At most `max` characters of `text` from index `from` ("" past its end).
std::string TextFrom(const std::string& text, size_t from, size_t max = std::string::npos);
// Trailing blanks removed, at least one character kept.
std::string TrimKeepingOne(const std::string& text);
