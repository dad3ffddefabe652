// Fitting texts into the fixed columns of the packers' reports and the reply
// list.
#pragma once

#include <cstddef>
#include <string>

// Cut to `width` bytes or filled with blanks to it.
std::string FitToWidth(const std::string& text, size_t width);
// Blanks in front up to `width` bytes (a longer text is left whole).
std::string RightAligned(const std::string& text, size_t width);
