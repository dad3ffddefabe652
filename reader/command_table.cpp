// Laying a prompt's help texts out on its help screen.
#include "reader/command_table.h"

void PlaceHelp(std::vector<std::string>& lines, const std::string& help, HelpPlace place) {
  if (place.line < 1 || help.empty()) return;
  const size_t index = static_cast<size_t>(place.line - 1);
  if (lines.size() <= index) lines.resize(index + 1);
  std::string& line = lines[index];
  if (line.size() < place.column + help.size()) line.resize(place.column + help.size(), ' ');
  line.replace(place.column, help.size(), help);
}
