// Reading the terminal's capabilities from terminfo, and leaving out of the
// output what the terminal cannot take.
#include "platform/terminal_capabilities.h"

#include <stdlib.h>
#include <term.h>

namespace {

bool HasString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// A colour sequence's parameters are all 0 (reset) or 1 (bold): the
// highlight's own, which a terminal with bold but no colours takes.
bool OnlyResetAndBold(const std::string& parameters) {
  for (char c : parameters)
    if (c != '0' && c != '1' && c != ';') return false;
  return true;
}

}  // namespace

TerminalCapabilities ReadTerminalCapabilities() {
  TerminalCapabilities capabilities;
  const char* name = getenv("TERM");
  if (name == nullptr || *name == '\0') return capabilities;
  int error = 0;
  if (setupterm(const_cast<char*>(name), -1, &error) != 0) {  // 0: OK
    // "dumb" is dumb even where its entry is missing.
    if (std::string(name) == "dumb") capabilities.clear = capabilities.colours = capabilities.bold = false;
    return capabilities;
  }
  capabilities.clear = HasString("clear") && HasString("cup");
  capabilities.colours = tigetnum(const_cast<char*>("colors")) >= 8;
  capabilities.bold = HasString("bold") && HasString("sgr0");
  if (!capabilities.bold) capabilities.colours = false;  // nothing could reset them
  del_curterm(cur_term);
  return capabilities;
}

std::string FitToTerminal(const std::string& rendered, const TerminalCapabilities& capabilities) {
  if (capabilities.clear && capabilities.colours && capabilities.bold) return rendered;
  std::string out;
  out.reserve(rendered.size());
  for (size_t i = 0; i < rendered.size(); ++i) {
    const char c = rendered[i];
    if (c == '\x0C' && !capabilities.clear) continue;
    if (c != '\x1b' || i + 1 >= rendered.size() || rendered[i + 1] != '[') {
      out += c;
      continue;
    }
    // Only the sequences the renderer passed are left: ESC [ digits/";" final.
    size_t end = i + 2;
    while (end < rendered.size() && ((rendered[end] >= '0' && rendered[end] <= '9') || rendered[end] == ';'))
      ++end;
    if (end >= rendered.size()) {
      out.append(rendered, i, std::string::npos);
      break;
    }
    const std::string parameters = rendered.substr(i + 2, end - i - 2);
    const char final_byte = rendered[end];
    bool keep = true;
    if (final_byte == 'J' || final_byte == 'H') {
      keep = capabilities.clear;
      if (!keep && final_byte == 'J') out += "\r\n";
    } else if (final_byte == 'm') {
      keep = capabilities.colours || (capabilities.bold && OnlyResetAndBold(parameters));
    }
    if (keep) out.append(rendered, i, end + 1 - i);
    i = end;
  }
  return out;
}
