// ANSI art in a message: text that moves the cursor or erases is drawn on
// a screen model of the terminal's width (libvterm), and the model's rows
// come back as lines the pager shows like any other, with their colours.
// Nothing of the message's sequences reaches the terminal itself.
#pragma once

#include <string>
#include <vector>

// True when `text` holds a cursor-movement or erase sequence: ESC "["
// digits and ";" then one of H f A B C D J K s u.
bool HoldsCursorSequences(const std::string& text);

// Draws `text` (CP 437 bytes) on a screen model `width` columns wide and
// returns the rows it drew on, down to the last that holds something: each
// row in CP 437 with its colours as ESC "[" ... "m" sequences only, and
// ended by ESC "[0m" when a colour is still on.  Control bytes other than
// the ones that move the cursor are drawn as their glyphs.
std::vector<std::string> DrawOnScreenModel(const std::string& text, int width);
