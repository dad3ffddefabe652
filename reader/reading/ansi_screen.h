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
// sets `rows` to the rows it drew on, down to the last that holds
// something: each row in CP 437 with its colours as ESC "[" ... "m"
// sequences, and ended by ESC "[0m" when a colour is still on.  The model
// is given only the cursor, erase, colour and mode sequences it handles
// safely; any other, and an ESC that starts none, is drawn as a mark (an
// ESC byte that starts no colour sequence) followed by its bytes as text.
// Control bytes other than the ones that move the cursor are drawn as
// their glyphs.  False (and no rows) when drawing the text takes more work
// than a message may (bytes fed, cells drawn, erased or scrolled).
// Unwinds as a key read does when a stop signal arrives meanwhile.
bool DrawOnScreenModel(const std::string& text, int width, std::vector<std::string>& rows);
