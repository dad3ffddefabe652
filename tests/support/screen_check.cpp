/*
 * Compares a rendered terminal screen with expected text and explains a mismatch by printing the
 * wanted and the actual text above a numbered copy of the screen. ScreenIs and ScreenHoldsAt judge
 * one finished image. ScreenBecomes and ScreenShows pass the same two checks to Waited, which
 * repeats them on a live session as output arrives, until one succeeds, the program ends or the
 * time runs out.
 */
#include "tests/support/screen_check.h"

#include <stdio.h>

#include <functional>

// ScreenIs recognises this mark by its content, after the picture has turned it into a
// std::string. The leading control byte keeps it apart from ordinary expected text.
const char kAnyRow[] = "\x01(any row)";

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Byte offset of character `col` in UTF-8 `text` (its size when shorter).
size_t ByteOfColumn(const std::string& text, int col) {
  // Each step passes one lead byte and the continuation bytes (10xxxxxx) after it. In a row that
  // starts with the box line E2 94 82, column 1 is therefore byte 3.
  size_t at = 0;
  for (int k = 0; k < col && at < text.size(); ++k) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// The whole screen with row numbers and a column ruler.
std::string Numbered(const ScreenImage& screen) {
  std::string out = "    |";
  for (int col = 0; col < screen.cols; ++col) out += static_cast<char>('0' + col % 10);
  out += "|\n";
  for (int row = 0; row < screen.rows; ++row) {
    char number[16];
    snprintf(number, sizeof number, "%3d |", row);
    out += number + screen.Row(row) + "\n";
  }
  return out;
}

::testing::AssertionResult Waited(PtySession& pty, int timeout_ms,
                                  const std::function<::testing::AssertionResult(const ScreenImage&)>& check) {
  // No output has this size, so the first turn checks the screen even if nothing was written yet.
  // Later turns render again only when the output has grown, since each rendering replays the
  // whole stream.
  size_t seen = static_cast<size_t>(-1);
  ::testing::AssertionResult result = ::testing::AssertionFailure() << "no screen";
  for (int waited = 0;; waited += 20) {
    size_t now = pty.Output().size();
    if (now != seen) {
      seen = now;
      result = check(pty.Screen());
      if (result) return result;
    }
    // Tested after the check, so a timeout of 0 still gets one comparison. The time is counted in
    // nominal steps of 20 ms, not read from a clock.
    if (waited >= timeout_ms) break;
    if (!pty.Running() && pty.Output().size() == seen) {
      // Ended: nothing more will be drawn.
      result = check(pty.Screen());
      break;
    }
    pty.ReadFor(20);
  }
  if (result) return result;
  return ::testing::AssertionFailure() << "after " << timeout_ms << " ms: " << result.message();
}

}  // namespace

::testing::AssertionResult ScreenIs(const ScreenImage& screen, const std::vector<std::string>& picture) {
  std::string differences;
  // Going to the longer of the two makes a picture with too many rows fail: on a 25-row screen, a
  // 26th entry is compared with "(beyond the screen)" and differs even when it is blank.
  int rows = screen.rows > static_cast<int>(picture.size()) ? screen.rows : static_cast<int>(picture.size());
  for (int row = 0; row < rows; ++row) {
    std::string want = row < static_cast<int>(picture.size()) ? TrimRight(picture[row]) : std::string();
    if (want == kAnyRow) continue;
    std::string got = row < screen.rows ? screen.Row(row) : std::string("(beyond the screen)");
    if (want != got) differences += "  row " + std::to_string(row) + ": want \"" + want + "\"\n          got  \"" + got + "\"\n";
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs:\n" << differences << Numbered(screen);
}

::testing::AssertionResult ScreenHoldsAt(const ScreenImage& screen, int row, int col, const std::string& text) {
  std::string line = screen.Row(row);
  size_t at = ByteOfColumn(line, col);
  std::string got = line.substr(at, text.size());
  // Row gives "" outside the screen, so without the range test an empty `text` would match at a
  // row that does not exist.
  if (row >= 0 && row < screen.rows && got == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << " column " << col << ": want \"" << text << "\", got \""
                                       << got << "\"\n"
                                       << Numbered(screen);
}

::testing::AssertionResult ScreenBecomes(PtySession& pty, const std::vector<std::string>& picture, int timeout_ms) {
  return Waited(pty, timeout_ms, [&](const ScreenImage& screen) { return ScreenIs(screen, picture); });
}

::testing::AssertionResult ScreenShows(PtySession& pty, int row, int col, const std::string& text, int timeout_ms) {
  return Waited(pty, timeout_ms, [&](const ScreenImage& screen) { return ScreenHoldsAt(screen, row, col, text); });
}
