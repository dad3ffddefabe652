// The board's bulletins, news, welcome and goodbye screens and new-files
// list, from the main menu: a list of those the packet holds, and each one
// in the pager with the rules of messages (colours, ANSI art), with a
// search within it.
#pragma once

#include <string>
#include <vector>

#include "common/board_texts.h"

// The files the packet's list names and the packet directory holds, in
// the list's order; a file listed but missing is left out without a word.
std::vector<BoardText> PresentBoardTexts();
void ShowBoardTexts();
