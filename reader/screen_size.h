// The screen's size as the reader pages and lays out text: the page length
// (SCREEN) and the width a line may take.
#pragma once

#include <cstddef>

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
