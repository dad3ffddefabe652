// The reader's own line editor for every typed-line prompt (To:, Subject:,
// an address, a file name, a number): the terminal stays in raw mode and
// the editor echoes and edits the line itself, so no key and no key
// sequence ever becomes text by accident.
//
// Keys (as the console device decodes them: a byte, or 0 + PC scan code):
//   printable characters   insert at the cursor; typed UTF-8 becomes its
//                          CP 437 byte ("?" where CP 437 has none), as the
//                          editor's text does
//   Left, Right, Home, End move the cursor; so do Ctrl-B, Ctrl-F, Ctrl-A,
//                          Ctrl-E
//   Backspace (^H, ^?)     deletes the character before the cursor
//   Delete                 deletes the character under the cursor
//   Ctrl-U                 deletes everything before the cursor
//   Ctrl-W                 deletes the word before the cursor
//   Enter (CR, or LF)      ends the line
//   Esc, Ctrl-C, Ctrl-G    cancel the prompt
// Every other key and sequence does nothing.  The prompt's limit holds
// while typing: at `limit` bytes the line takes no more characters.
//
// What is shown: the text from where the prompt ended, within `width`
// columns; a longer text scrolls sideways so the cursor stays in sight,
// and at Enter the whole text is written out, as a terminal's own echo
// leaves it.  The editor moves the cursor with backspaces and blanks only,
// so it works on every terminal, a dumb one included.
#pragma once

#include <cstddef>
#include <string>

struct LineEditor {
  std::string text;         // the line so far, CP 437 bytes
  size_t cursor = 0;        // where the next character goes, 0..text.size()
  size_t limit = 255;       // the most bytes the line takes
  size_t width = 0;         // columns the line may use on screen; 0: no limit
  bool utf8_input = true;   // typed bytes from 80h on are UTF-8 (else CP 437)
  // What the screen shows now: the visible part and the cursor's column,
  // both counted from the column where the line starts.
  std::string shown;
  size_t shown_cursor = 0;
  size_t shown_from = 0;    // first byte of `text` in sight
  std::string pending;      // an unfinished UTF-8 character
};

enum class LineEditStep { kGoesOn, kEnded, kCancelled };

// Takes one key: `byte`, or with `extended` the cursor or function key of
// PC scan code `scan`.  Appends to `echo` the CP 437 bytes (characters,
// backspaces, blanks, and CR LF at the end) that bring the screen up to
// date.  At kEnded the line is `editor.text`; at kCancelled the caller
// drops it.
LineEditStep LineEditorKey(LineEditor& editor, unsigned char byte, bool extended,
                           unsigned char scan, std::string& echo);

