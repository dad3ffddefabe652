// What the user's terminal can take, read once from the terminfo database
// (ncurses' libtinfo) for TERM: the reader's screens send no escape
// sequence a terminal cannot take.
#pragma once

#include <string>

struct TerminalCapabilities {
  bool clear = true;    // clearing and homing the cursor (ESC [2J, ESC [1;1H)
  bool colours = true;  // colour sequences (ESC [ ... m with colours)
  bool bold = true;     // the highlight's bold and its reset (ESC [0m, ESC [1m)
};

// The capabilities of TERM's terminfo entry: a dumb terminal has none; an
// entry without "clear" cannot clear, one with fewer than 8 colours takes
// no colour, one without "bold" and "sgr0" no highlight.  TERM unset or
// unknown to terminfo: an ANSI terminal, as the screens always assumed.
TerminalCapabilities ReadTerminalCapabilities();

// The rendered output made fit for `capabilities`: a clear becomes a line
// end (the next screen starts on a fresh line), a form feed and a homing
// are dropped, and colour and highlight sequences the terminal cannot take
// are left out.  Unchanged for a terminal that takes everything.
std::string FitToTerminal(const std::string& rendered, const TerminalCapabilities& capabilities);
