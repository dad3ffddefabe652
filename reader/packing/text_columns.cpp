// Cutting or padding a text to a column width, left or right aligned.
#include "reader/packing/text_columns.h"

std::string FitToWidth(const std::string& text, size_t width) {
  std::string fitted = text.substr(0, width);
  fitted.resize(width, ' ');
  return fitted;
}

std::string RightAligned(const std::string& text, size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}
