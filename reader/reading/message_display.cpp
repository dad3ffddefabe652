// One message of the batch file on the screen, page by page behind the
// "<more>" prompt, or whole into a text (export, hardcopy).
//
// Damaged packets: a message that runs to the end of the batch file without
// its separator line, or an index offset beyond the file's end, ends the
// display as if the separator had been met: the unfinished last line (if
// any) is written, no prompt follows, and the caller gets control back.
#include "reader/reading/message_display.h"

#include <vector>

#include "platform/key_decoding.h"
#include "reader/console.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"

namespace {

constexpr int kPageStackSize = 16;
constexpr int64_t kEmptyPage = -1;
constexpr size_t kMaxLine = 255;
constexpr size_t kLinkColumn = 50;
const std::string kSeparator = kSeparatorLine;
const std::string kSeenBy = "SEEN-BY: ";

const unsigned char kBackspace = 0x08, kDelete = 0x7f, kEnter = 0x0d, kSpace = ' ';

// Cursor and function keys at "<more>": PgDn and Down page on, PgUp and
// Delete page back, F1 asks for the reading prompt's help.
const std::vector<ExtendedKeyMeaning> kMoreKeys = {
    {kScanPgDn, kSpace}, {kScanDown, kSpace}, {kScanPgUp, kBackspace},
    {kScanDel, kBackspace}, {kScanF1, 'H'}};

// Page starts of the message shown last, newest first; kept between calls so
// that the reading loop's Backspace can show the previous page again.
int64_t g_page_starts[kPageStackSize] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1};
bool g_just_pushed = false;

// Where the display stands in the batch file.  `valid` is false beyond the
// file's end.
struct Cursor {
  uint64_t position = 0;
  unsigned char current = 0;
  bool valid = false;
};

void GoTo(Cursor& at, uint64_t offset) {
  at.position = offset;
  at.valid = BatchByte(offset, at.current);
  if (!at.valid) at.current = 0;
}

void Advance(Cursor& at, uint64_t n) { GoTo(at, at.position + n); }

void ClearPageStack() {
  for (int64_t& entry : g_page_starts) entry = kEmptyPage;
  g_just_pushed = false;
}

void PushPage(uint64_t offset) {
  for (int k = kPageStackSize - 1; k > 0; --k) g_page_starts[k] = g_page_starts[k - 1];
  g_page_starts[0] = static_cast<int64_t>(offset);
  g_just_pushed = true;
}

// Goes back to the start of the page before the one just shown.  Right
// after a push the top entry is the end of the page on screen, so a second
// step is needed.  An empty stack gives the text's start.
void PageBack(Cursor& at) {
  for (;;) {
    GoTo(at, g_page_starts[0] < 0 ? 0 : static_cast<uint64_t>(g_page_starts[0]));
    if (g_page_starts[1] != kEmptyPage) {
      for (int k = 0; k < kPageStackSize - 1; ++k) g_page_starts[k] = g_page_starts[k + 1];
      g_page_starts[kPageStackSize - 1] = kEmptyPage;
    }
    if (!g_just_pushed) return;
    g_just_pushed = false;
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool EndsLine(const Cursor& at) { return !at.valid || at.current == '\r' || at.current == '\n'; }

// The decimal number under the cursor, 0 to 65535; -1 (no link) when it
// does not fit 16 bits, rather than a wrapped value that could name
// another message.
int32_t ReadNumberAt(Cursor& at) {
  uint32_t value = 0;
  while (at.valid && IsDigit(at.current)) {
    if (value <= 0xFFFF) value = value * 10 + static_cast<uint32_t>(at.current - '0');
    Advance(at, 1);
  }
  return value > 0xFFFF ? -1 : static_cast<int32_t>(value);
}

// The thread links after the message number on the first line: a number
// right after the blanks is the previous message; the next number found on
// the line is the next message.  The scan stops at the line's end (CR, and
// LF too for a file without CRs) and at the file's end, also on its way to
// the number's column: a first line shorter than that has no links.
void ReadThreadLinks(Cursor& at, int32_t& previous_link, int32_t& next_link) {
  for (size_t k = 0; k < kLinkColumn; ++k) {
    if (EndsLine(at)) return;
    Advance(at, 1);
  }
  while (at.valid && IsDigit(at.current)) Advance(at, 1);
  while (at.valid && at.current == ' ') Advance(at, 1);
  if (EndsLine(at)) return;
  if (IsDigit(at.current)) previous_link = ReadNumberAt(at);
  while (!EndsLine(at) && !IsDigit(at.current)) Advance(at, 1);
  if (EndsLine(at)) return;
  next_link = ReadNumberAt(at);
}

bool IsControlLine(const std::string& line) {
  return (!line.empty() && line[0] == '\x01') || line.compare(0, kSeenBy.size(), kSeenBy) == 0;
}

// A quote has its first ">" within its first five characters, with no "<"
// before it.
bool IsQuoteLine(const std::string& line) {
  size_t gt = line.find('>');
  if (gt == std::string::npos || gt > 4) return false;
  return line.find('<') > gt;
}

struct Display {
  bool to_file = false;
  std::string* file_text = nullptr;
  unsigned char* command_key = nullptr;
  std::string line;
  // Lines on screen since the page began.  Wider than the screen setting,
  // so that even SCREEN 255 pauses after 256 lines.
  unsigned line_count = 0;
  bool ended = false;    // the separator line was met
  bool running = true;   // false once a key or a NUL stopped the display
};

// Writes the finished line in the line buffer; true when it was written to
// the screen.
bool WriteFinishedLine(Display& show) {
  std::string& line = show.line;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line == kSeparator) show.ended = true;
  if (IsControlLine(line)) {
    if (!g_settings.kludges) return false;
    if (show.to_file) {
      std::string copy = line;
      if (copy[0] == '\x01') copy[0] = '@';
      *show.file_text += copy + "\r\n";
      return false;
    }
    WriteText(line);
    NewLine();
    return true;
  }
  if (show.to_file) {
    *show.file_text += line + "\r\n";
    return false;
  }
  if (!IsQuoteLine(line)) HighlightOn();
  WriteText(line);
  NewLine();
  HighlightOff();
  return true;
}

// The "<more>" prompt at the end of a page: Space shows the next page,
// Enter one more line, Backspace the previous page; any other key ends the
// display and goes back to the caller as its command.
void MorePrompt(Display& show, Cursor& at) {
  WriteText("<more>\r");
  unsigned char key = ReadKeyWithMeanings(kMoreKeys);
  if (key == kDelete) key = kBackspace;
  if (key != kSpace && key != kEnter && key != kBackspace) {
    *show.command_key = key;
    show.running = false;
  }
  WriteText("      \r");
  if (key == kEnter) {
    --show.line_count;
  } else if (key == kBackspace) {
    PageBack(at);
    ClearScreen();
    show.line_count = 0;
    show.line.assign(1, static_cast<char>(at.current));
  } else {
    show.line_count = 1;
    PushPage(at.position);
  }
}

// A line ended (at the LF under the cursor).
void HandleLineEnd(Display& show, Cursor& at) {
  bool on_screen = WriteFinishedLine(show);
  if (on_screen) ++show.line_count;
  show.line.clear();
  if (show.to_file) return;
  if (KeyWaiting()) {
    show.running = false;  // the key stays for the caller
    return;
  }
  if (show.line_count > g_settings.screen && !show.ended) MorePrompt(show, at);
}

void RunDisplay(Display& show, Cursor& at) {
  for (;;) {
    if (!at.valid) {
      // The file ended before the separator: write what is left and stop.
      if (!show.line.empty()) {
        show.ended = true;
        WriteFinishedLine(show);
      }
      return;
    }
    if (show.line.size() < kMaxLine) show.line += static_cast<char>(at.current);
    if (at.current == '\n') HandleLineEnd(show, at);
    if (show.running) show.running = at.current != 0;
    Advance(at, 1);
    if (show.ended || !show.running) return;
  }
}

}  // namespace

void ShowMessage(bool to_file, bool back_page, std::string* file_text,
                 const MailIndexEntry& entry, int32_t& previous_link,
                 int32_t& next_link, unsigned char& command_key) {
  if (to_file) back_page = false;  // a copy is always the whole message
  if (!back_page) {
    ClearPageStack();
    previous_link = -1;
    next_link = -1;
  }
  Display show;
  show.to_file = to_file;
  show.file_text = file_text;
  show.command_key = &command_key;
  while (KeyWaiting()) ReadKey();

  Cursor at;
  if (back_page) {
    PageBack(at);
  } else if (entry.number > 0) {
    GoTo(at, entry.offset);
    PushPage(entry.offset);
    ReadThreadLinks(at, previous_link, next_link);
    GoTo(at, entry.offset);
  } else {
    // The opening text: its start is recorded like a message's, so that
    // Backspace on its first page draws it again from the top.
    GoTo(at, 0);
    PushPage(0);
  }
  RunDisplay(show, at);
}
