// The line editor of the typed-line prompts: what each key does to the
// line, and that its echo leaves the screen showing the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_editor.h"

namespace {

// A key as the console device hands it over: a byte, or 0 + scan code.
struct Key {
  unsigned char byte;
  // Tells the two forms apart: when set, byte is 0 and scan holds the key; otherwise byte holds it
  // and scan is 0.
  bool extended;
  unsigned char scan;
};
Key Byte(unsigned char b) { return {b, false, 0}; }
const Key kLeft{0, true, 0x4B}, kRight{0, true, 0x4D}, kHome{0, true, 0x47}, kEnd{0, true, 0x4F};
const Key kDel{0, true, 0x53}, kIns{0, true, 0x52}, kF1{0, true, 0x3B}, kUp{0, true, 0x48};
const Key kNul{0, true, 0x03};

// One key for each byte, so a UTF-8 character reaches the editor in pieces: "\xc3\xbc" is two
// keys, and the editor has to put them together.
std::vector<Key> Text(const std::string& bytes) {
  std::vector<Key> keys;
  for (char c : bytes) keys.push_back(Byte(static_cast<unsigned char>(c)));
  return keys;
}

// Each part is a list of keys, so a single key needs braces of its own, as in {enter}.
std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// One row of a terminal, enough to replay the editor's echo: characters
// overwrite, a backspace goes one column left, CR LF ends the line.
struct Row {
  // One byte is one column, which holds because the editor's text is CP 437 and not UTF-8.
  std::string cells;
  size_t cursor = 0;
  bool ended = false;
  // Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
  // function, with the rest of the echo unplayed, and Type goes on.
  void Play(const std::string& echo) {
    for (size_t i = 0; i < echo.size(); ++i) {
      char c = echo[i];
      // A CR without its LF is not a line end here; it falls through to the control byte check and
      // fails.
      if (c == '\r' && i + 1 < echo.size() && echo[i + 1] == '\n') {
        ended = true;
        ++i;
      } else if (c == '\x08') {
        ASSERT_GT(cursor, 0u) << "backspace before the line's start";
        --cursor;
      } else {
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20) << "control byte in the echo";
        // The cursor is never beyond the end of cells, as only writing moves it right, so this
        // adds at most one column.
        if (cursor >= cells.size()) cells.resize(cursor + 1, ' ');
        cells[cursor++] = c;
      }
    }
  }
  // The echo can wipe a character only by writing a blank over it, so blanks at the end count as
  // empty: "abc" with its "c" wiped is "ab " in cells and "ab" here.
  std::string Shown() const {
    std::string s = cells;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

struct Outcome {
  LineEditStep step = LineEditStep::kGoesOn;
  std::string text;
};

// Types `keys` into an editor and checks after every key that the replayed
// echo shows the part of the line in sight, with the cursor in its place.
Outcome Type(const std::vector<Key>& keys, size_t limit = 255, size_t width = 0) {
  LineEditor editor;
  editor.limit = limit;
  editor.width = width;
  Row row;
  Outcome outcome;
  for (const Key& key : keys) {
    std::string echo;
    outcome.step = LineEditorKey(editor, key.byte, key.extended, key.scan, echo);
    row.Play(echo);
    // Keys after the one that ends or cancels are not sent. That key's echo also ends the row, so
    // the checks below the loop take over.
    if (outcome.step != LineEditStep::kGoesOn) break;
    // With a width, only the window that starts at shown_from is compared; width 0 means no window
    // and the whole text.
    std::string in_sight = width == 0 ? editor.text : editor.text.substr(editor.shown_from, width);
    while (!in_sight.empty() && in_sight.back() == ' ') in_sight.pop_back();
    EXPECT_EQ(row.Shown(), in_sight);
    // With the cursor at 12 in the text and shown_from at 3, the row's cursor must be in column 9.
    EXPECT_EQ(row.cursor, editor.cursor - editor.shown_from);
    if (width) {
      EXPECT_LT(row.cursor, width);
    }
  }
  if (outcome.step == LineEditStep::kEnded) {
    EXPECT_TRUE(row.ended);
    std::string whole = editor.text;
    while (!whole.empty() && whole.back() == ' ') whole.pop_back();
    // Width no longer counts once the line has ended: text scrolled out of sight must be written
    // out again.
    EXPECT_EQ(row.Shown(), whole);  // the whole line is left on screen
  }
  if (outcome.step == LineEditStep::kCancelled) {
    EXPECT_TRUE(row.ended);
  }
  outcome.text = editor.text;
  return outcome;
}

struct EditCase {
  const char* what;
  std::vector<Key> keys;
  std::string text;
};

TEST(LineEditor, EditingKeys) {
  const Key bs = Byte(0x08), rubout = Byte(0x7F), enter = Byte('\r');
  // In the last two cases a broken character becomes "?" as soon as another key shows it is
  // incomplete. With "a", two bytes of the euro and Left, the "?" goes in first, Left steps back
  // over it and "b" lands before it. Some literals are split because a following "b" or "e" would
  // be read as part of the hex escape.
  const EditCase cases[] = {
      {"Left, then insert", Join({Text("All"), {kLeft}, Text("x"), {enter}}), "Alxl"},
      {"Home, then insert", Join({Text("Test"), {kHome}, Text("y"), {enter}}), "yTest"},
      {"End", Join({Text("ab"), {kHome, kEnd}, Text("c"), {enter}}), "abc"},
      {"Ctrl-A and Ctrl-E", Join({Text("abc\x01x\x05y"), {enter}}), "xabcy"},
      {"Ctrl-B and Ctrl-F", Join({Text("abc\x02\x02\x06x"), {enter}}), "abxc"},
      {"Left and Right stop at the ends",
       Join({Text("ab"), {kRight, kLeft, kLeft, kLeft}, Text("<"), {kEnd, kRight}, Text(">"), {enter}}),
       "<ab>"},
      {"Backspace as ^H and ^?", Join({Text("abcd"), {bs, rubout}, {enter}}), "ab"},
      {"Backspace at the start", Join({Text("ab"), {kHome, bs}, {enter}}), "ab"},
      {"Delete under the cursor", Join({Text("abcd"), {kHome, kDel, kEnd, kDel}, {enter}}), "bcd"},
      {"Backspace in the middle", Join({Text("abcd"), {kLeft, bs}, {enter}}), "abd"},
      {"Ctrl-U deletes before the cursor", Join({Text("abcdef"), {kLeft, kLeft}, Text("\x15"), {enter}}),
       "ef"},
      {"Ctrl-W deletes the word before", Join({Text("one two\x17"), {enter}}), "one "},
      {"Ctrl-W takes the blanks with the word", Join({Text("one two  \x17"), {enter}}), "one "},
      {"Ctrl-W in the middle", Join({Text("one two"), {kLeft, kLeft}, Text("\x17"), {enter}}), "one wo"},
      {"LF ends the line too", Text("abc\n"), "abc"},
      {"an empty line", {enter}, ""},
      {"no other key becomes text",
       Join({Text("a\x04\x09\x0b\x0e\x10\x12\x14\x16\x18\x19\x1a\x1c\x1d\x1e\x1f" "b"),
             {kIns, kF1, kUp, kNul}, Text("c"), {enter}}),
       "abc"},
      {"typed UTF-8 becomes CP 437",
       Join({Text("Gr\xc3\xbc\xc3\x9f" "e\xe2\x82\xac \xe2\x94\x80"), {enter}}), "Gr\x81\xe1" "e? \xc4"},
      {"bytes that are not UTF-8", Join({Text("\xff" "a\xc3" "b\x80\xc3\xc3\xa9"), {enter}}),
       "?a?b??\x82"},
      {"a character cut short by a cursor key", Join({Text("a\xe2\x82"), {kLeft}, Text("b"), {enter}}),
       "ab?"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome = Type(c.keys);
    EXPECT_EQ(outcome.step, LineEditStep::kEnded);
    EXPECT_EQ(outcome.text, c.text);
  }
}

TEST(LineEditor, EscCtrlCAndCtrlGCancel) {
  for (unsigned char key : {'\x1b', '\x03', '\x07'}) {
    SCOPED_TRACE(key);
    // The keys after the cancelling one end in CR, so a key that failed to cancel would give
    // kEnded instead.
    Outcome outcome = Type(Join({Text("All"), {Byte(key)}, Text("more\r")}));
    EXPECT_EQ(outcome.step, LineEditStep::kCancelled);
  }
}

TEST(LineEditor, TheLimitHoldsWhileTyping) {
  EXPECT_EQ(Type(Text("abcdef\r"), 3).text, "abc");
  // A full line refuses the insert; it does not push out its last character.
  EXPECT_EQ(Type(Join({Text("abc"), {kHome}, Text("x\r")}), 3).text, "abc");
  EXPECT_EQ(Type(Text("ab\xc3\xbc\xc3\xbc\r"), 3).text, "ab\x81");  // a character is one byte
  // Backspace frees one place, which "x" takes, and "y" is refused again.
  EXPECT_EQ(Type(Text("abc\x08xy\r"), 3).text, "abx");
  EXPECT_EQ(Type(Text("\r"), 0).text, "");
}

TEST(LineEditor, ALongLineScrollsWithinItsWidth) {
  // Every step is checked against the replayed echo inside Type.
  const std::string long_text = "The quick brown fox jumps over the lazy dog";
  // At the second Left run the line ends in "dog<" with the cursor before the "o", so Ctrl-W
  // removes only the "d". Home and Delete then take away the ">" again.
  Outcome outcome = Type(Join({Text(long_text), {kHome}, Text(">"), {kEnd}, Text("<"),
                               {kLeft, kLeft, kLeft}, Text("\x17"), {kHome, kDel}, {Byte('\r')}}),
                         72, 10);
  EXPECT_EQ(outcome.step, LineEditStep::kEnded);
  EXPECT_EQ(outcome.text, "The quick brown fox jumps over the lazy og<");
  EXPECT_EQ(Type(Join({Text(long_text), {Byte(0x1B)}}), 72, 10).step, LineEditStep::kCancelled);
  // Deleting at the end of a scrolled line brings the start back in sight.
  std::vector<Key> keys = Text(long_text.substr(0, 15));
  // Type checks the row after each deletion, so the window has to move back before the cursor
  // passes its left edge.
  for (int i = 0; i < 15; ++i) keys.push_back(Byte(0x7F));
  keys.push_back(Byte('\r'));
  EXPECT_EQ(Type(keys, 72, 10).text, "");
}

}  // namespace
