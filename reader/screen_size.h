// The screen's size as the reader pages and lays out text: the page length
// (SCREEN) and the width a line may take.
#pragma once

#include <cstddef>
#include <string>

// The page length: the SCREEN setting when the settings file gives one,
// else the terminal's height less 5 (20 on a 25-row terminal), else 20.
// Sets g_settings.screen; called after the settings are read.
void UpdatePageLength();
// Takes a change of the terminal's size into account (SIGWINCH); called at
// every key read, so the next page has the new length.
void FollowTerminalSize();
// The most characters a line of the reader's own tables may hold: 79, or
// one less than a narrower terminal's width.
size_t ScreenLineWidth();
// The terminal's width in columns (80 without a terminal): the width of
// the screen model that draws ANSI art.
int ScreenColumns();
// The screen rows `text` (one line, without its line end) takes at the
// terminal's width: its columns (one a byte, a TAB to the next multiple of
// 8, nothing for a colour sequence) over the width, rounded up, at least 1.
// Without a terminal every line is one row.
int ScreenRowsOf(const std::string& text);

// The smallest terminal the reader draws on; below it the reader says so
// and waits for a larger window or a key (CheckSmallestSize).
constexpr int kSmallestRows = 10, kSmallestColumns = 40;
// When the terminal is smaller than that: one line saying so, then a wait
// until the window is large enough or a key is pressed (which is taken).
void CheckSmallestSize();
// The most characters a line of a list that grows with the terminal (the
// area lists, the summary's area column) may hold: one less than the
// terminal's width, 79 without a terminal.
size_t TerminalLineWidth();
