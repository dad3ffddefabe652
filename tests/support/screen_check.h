// Test helper: compares what a terminal shows, row by row and column by
// column, with the screen a test expects, waiting for the program to draw it.
//
//   EXPECT_TRUE(ScreenBecomes(pty, {
//       "Vemblo 1.60",
//       "",
//       "(R)ead all messages",
//   }));
//   EXPECT_TRUE(ScreenShows(pty, 24, 0, "Press a key "));
//
// A picture lists the screen's rows from the top; rows after its last are
// expected blank, and trailing blanks never count.  Columns are counted in
// characters, so rows with box drawing or other UTF-8 compare as they look.
// A row given as kAnyRow is not compared (a date, today's greeting).
// A failure prints the rows that differ and the whole screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/screen_render.h"

extern const char kAnyRow[];

// The screen holds exactly `picture`.
::testing::AssertionResult ScreenIs(const ScreenImage& screen, const std::vector<std::string>& picture);
// Row `row` holds `text` from column `col` on.
::testing::AssertionResult ScreenHoldsAt(const ScreenImage& screen, int row, int col, const std::string& text);

// The same, read from a running session: true as soon as its screen matches,
// the last comparison's failure when `timeout_ms` passes first.
::testing::AssertionResult ScreenBecomes(PtySession& pty, const std::vector<std::string>& picture,
                                         int timeout_ms = kPtyTimeoutMs);
::testing::AssertionResult ScreenShows(PtySession& pty, int row, int col, const std::string& text,
                                       int timeout_ms = kPtyTimeoutMs);
