// One message of the batch file on the screen, page by page behind the
// "<more>" prompt.  Export and hardcopy take the message's lines from
// message_text.cpp instead.
//
// Damaged packets: a message that runs to the end of the batch file without
// its separator line, or an index offset beyond the file's end, ends the
// display as if the separator had been met: the unfinished last line (if
// any) is written, no prompt follows, and the caller gets control back.
//
// ANSI art: a message whose text moves the cursor or erases (ESC [ ... H,
// J, K, ...) is drawn on a screen model first (ansi_screen.cpp), and the
// display pages the drawn message instead of the batch file's bytes: its
// header and control lines as they stand, the model's rows between them.
// Colours a message sets are reset at "<more>" and at the end of its text,
// so the reader's own lines never take them.  A message whose drawing
// would take more work than a message may is shown as plain text below
// one line saying so.
#include "reader/reading/message_display.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/key_decoding.h"
#include "reader/batch_file.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading/ansi_screen.h"
#include "reader/reading/header_rows.h"
#include "reader/reading/header_lines.h"
#include "reader/reading/message_text.h"
#include "reader/screen_size.h"

namespace {

constexpr int kPageStackSize = 16;
constexpr int64_t kEmptyPage = -1;
constexpr size_t kMaxLine = 255;
const std::string kSeparator = kSeparatorLine;

const unsigned char kBackspace = 0x08, kDelete = 0x7f, kEnter = 0x0d, kSpace = ' ';

// Cursor and function keys at "<more>": PgDn and Down page on, PgUp and
// Delete page back, F1 asks for the reading prompt's help.
const std::vector<ExtendedKeyMeaning> kMoreKeys = {
    {kScanPgDn, kSpace}, {kScanDown, kSpace}, {kScanPgUp, kBackspace},
    {kScanDel, kBackspace}, {kScanF1, 'H'}};

// Page starts of the message shown last, newest first; kept between calls so
// that the reading loop's Backspace can show the previous page again.  Beside
// each, how many header lines were still to come there (a page of a narrow
// terminal can begin inside the header).
int64_t g_page_starts[kPageStackSize] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1};
unsigned g_page_header_lines[kPageStackSize] = {};
bool g_just_pushed = false;

// Where the shown message's header begins in the text the display pages
// (kNoHeader for a text without one); its lines run to the first empty
// line, and no further than kMostHeaderLines.
constexpr uint64_t kNoHeader = UINT64_MAX;
constexpr unsigned kMostHeaderLines = 12;
uint64_t g_header_start = kNoHeader;

// A message prepared for the display (ANSI art drawn, the header laid out
// anew): the text the display pages in place of the batch file's bytes,
// and where the model's rows stand in it (none when nothing was drawn).
// Kept between calls, like the page starts, for the reading loop's
// Backspace.
struct PreparedMessage {
  bool active = false;
  std::string text;
  uint64_t rows_begin = 0, rows_end = 0;
  // A text that is no message: no separator line ends it.
  bool no_separator = false;
};
PreparedMessage g_prepared;
// The text the display reads: the prepared message, or (null) the batch file.
const PreparedMessage* g_source = nullptr;

// The longest line kept: a drawn row, or a line with colours (which are
// shown whole); a plain line is cut to kMaxLine when it is written.
constexpr size_t kMaxLongLine = 4096;

// Said above a message whose drawing took more work than a message may; the
// message follows as plain text.
const char kTooMuchToDraw[] = "This message is too complex to draw: shown as plain text.";

// Where the display stands in the text it pages: the drawn message, or
// the batch file's bytes (through a BatchCursor), and the byte there.
// `valid` is false beyond the text's end.
struct PageCursor {
  uint64_t position = 0;
  unsigned char current = 0;
  bool valid = false;
};

void GoTo(PageCursor& at, uint64_t offset) {
  at.position = offset;
  if (g_source) {
    at.valid = offset < g_source->text.size();
    at.current = at.valid ? static_cast<unsigned char>(g_source->text[offset]) : 0;
    return;
  }
  BatchCursor batch;
  batch.offset = offset;
  at.valid = PeekBatch(batch, at.current);
  if (!at.valid) at.current = 0;
}

void Advance(PageCursor& at, uint64_t n) { GoTo(at, at.position + n); }

void ClearPageStack() {
  for (int64_t& entry : g_page_starts) entry = kEmptyPage;
  g_just_pushed = false;
}

void PushPage(uint64_t offset, unsigned header_lines_left = 0) {
  for (int k = kPageStackSize - 1; k > 0; --k) {
    g_page_starts[k] = g_page_starts[k - 1];
    g_page_header_lines[k] = g_page_header_lines[k - 1];
  }
  g_page_starts[0] = static_cast<int64_t>(offset);
  g_page_header_lines[0] = header_lines_left;
  g_just_pushed = true;
}

// Goes back to the start of the page before the one just shown.  Right
// after a push the top entry is the end of the page on screen, so a second
// step is needed.  An empty stack gives the text's start.  The header lines
// still to come at that page's start are returned.
unsigned PageBack(PageCursor& at) {
  for (;;) {
    GoTo(at, g_page_starts[0] < 0 ? 0 : static_cast<uint64_t>(g_page_starts[0]));
    const unsigned header_lines_left = g_page_starts[0] < 0 ? 0 : g_page_header_lines[0];
    if (g_page_starts[1] != kEmptyPage) {
      for (int k = 0; k < kPageStackSize - 1; ++k) {
        g_page_starts[k] = g_page_starts[k + 1];
        g_page_header_lines[k] = g_page_header_lines[k + 1];
      }
      g_page_starts[kPageStackSize - 1] = kEmptyPage;
    }
    if (!g_just_pushed) return header_lines_left;
    g_just_pushed = false;
  }
}

// A line the display sets apart as a quote: its first ">" within its first
// five characters, with no "<" before it.  (The import's quote share counts
// lines by a rule of its own, CountsAsQuote.)
bool IsShownAsQuote(const std::string& line) {
  size_t gt = line.find('>');
  if (gt == std::string::npos || gt > 4) return false;
  return line.find('<') > gt;
}

// A drawn row of the model: shown as it stands, with its colours.
bool IsDrawnRow(uint64_t line_start) {
  return g_source && line_start >= g_source->rows_begin && line_start < g_source->rows_end;
}

// The message from `start` to its separator line (included), as lines with
// their line ends; it also ends at a NUL byte and at the file's end.
std::vector<std::string> RawMessageLines(uint64_t start) {
  constexpr uint64_t kLongestMessage = 4u << 20;
  std::vector<std::string> lines;
  std::string line;
  unsigned char byte = 0;
  for (uint64_t at = start; at - start < kLongestMessage && BatchByte(at, byte) && byte != 0; ++at) {
    line += static_cast<char>(byte);
    if (byte != '\n') continue;
    lines.push_back(line);
    line.clear();
    if (WithoutLineEnd(lines.back()) == kSeparator) return lines;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

enum class Drawing { kPlain, kDrawn, kTooMuchWork };

// Line `at` is one of the extended lines the text begins with (from
// `body`): it has their label, or goes on a wrapped one.  A damaged
// full-header file cannot hide the text itself.
bool IsExtendedLine(const std::vector<std::string>& lines, size_t body, size_t at) {
  const std::string line = WithoutLineEnd(lines[at]);
  for (const char* label : {"To: ", "From: ", "Subject: "})
    if (line.compare(0, std::strlen(label), label) == 0) return true;
  return at > body && WithoutLineEnd(lines[at - 1]).size() >= 79;
}

// The message at `start` as the display shows it, when that is not the
// batch file's bytes as they stand: art drawn on the screen model (its text
// moves the cursor or erases), header lines that show what the packet
// tells beyond them (full fields, the board's number, the answers), or a
// text whose first lines only give the full fields again (extended QWK),
// which are then left out.  False (and nothing kept) otherwise.  In art,
// control lines go before and after the drawing, so they stay hidden or
// shown as KLUDGES says.  `drawing` says whether art was drawn, and
// kTooMuchWork when drawing it would take more work than a message may
// (its lines are then shown as they stand).
bool PrepareMessage(const MailIndexEntry& entry, uint64_t start, Drawing& drawing) {
  const bool has_header = entry.number > 0;
  std::vector<std::string> lines = RawMessageLines(start);
  size_t body = 0;
  if (has_header) {
    while (body < lines.size() && body < 6 && !WithoutLineEnd(lines[body]).empty()) ++body;
    body = body < lines.size() && body < 6 ? body + 1 : std::min<size_t>(4, lines.size());
  }
  size_t end = lines.size();
  const bool separated = end > body && WithoutLineEnd(lines[end - 1]) == kSeparator;
  if (separated) --end;
  const MessageHeader header = has_header ? ReadMessageHeader(g_settings.drive, entry) : MessageHeader();
  const bool rewritten = has_header && body >= 4 && HeaderTellsMore(header);
  size_t text = body;
  for (unsigned k = 0; k < header.extended_lines && text < end && IsExtendedLine(lines, body, text); ++k) ++text;
  std::string leading, art, trailing;
  bool art_started = false;
  for (size_t k = text; k < end; ++k) {
    if (IsControlLine(WithoutLineEnd(lines[k]))) {
      (art_started ? trailing : leading) += lines[k];
    } else {
      art_started = true;
      art += lines[k];
    }
  }
  drawing = Drawing::kPlain;
  std::vector<std::string> rows;
  if (HoldsCursorSequences(art))
    drawing = DrawOnScreenModel(art, ScreenColumns(), rows) ? Drawing::kDrawn : Drawing::kTooMuchWork;
  if (drawing != Drawing::kDrawn && !rewritten && text == body) return false;
  PreparedMessage prepared;
  if (rewritten) {
    for (const std::string& line : ShownHeaderLines(g_settings.drive, header)) prepared.text += line + "\r\n";
    for (size_t k = 4; k < body; ++k) prepared.text += lines[k];  // the empty line
  } else {
    for (size_t k = 0; k < body; ++k) prepared.text += lines[k];
  }
  if (drawing == Drawing::kDrawn) {
    prepared.text += leading;
    prepared.rows_begin = prepared.text.size();
    for (const std::string& row : rows) prepared.text += row + "\r\n";
    prepared.rows_end = prepared.text.size();
    prepared.text += trailing;
  } else {
    for (size_t k = text; k < end; ++k) prepared.text += lines[k];
  }
  if (separated) prepared.text += lines[lines.size() - 1];
  prepared.active = true;
  g_prepared = prepared;
  return true;
}

struct Display {
  unsigned char* command_key = nullptr;
  std::string line;
  uint64_t line_start = 0;  // where the line in the buffer began
  // Screen rows written since the page began.  Wider than the screen
  // setting, so that even SCREEN 255 pauses after 256 rows.
  unsigned line_count = 0;
  unsigned header_lines_left = 0;  // header lines still to come
  bool ended = false;    // the separator line was met
  bool running = true;   // false once a key or a NUL stopped the display
};

// A line's text.  After a page back the first line starts with the LF
// that ended the page before: it moves down a row, as the reader's own
// line feed; every other control byte of the text shows as its glyph.
void WriteLineText(const std::string& line) {
  if (!line.empty() && line[0] == '\n') {
    LineFeed();
    WriteText(line.substr(1));
    return;
  }
  WriteText(line);
}

// A header line, broken between its fields (and a field after a word)
// where the terminal is too narrow for it; the screen rows it took.  A
// page begun after a page back starts with the LF that ended the page
// before, as in WriteLineText; it is not counted, so that page holds one
// line more, as every page shown again after a page back does.
int WriteHeaderLine(Display& show, std::string line) {
  int taken = 0;
  if (!line.empty() && line[0] == '\n') {
    LineFeed();
    line.erase(0, 1);
  }
  show.header_lines_left = line.empty() ? 0 : show.header_lines_left - 1;
  std::vector<std::string> rows{line};
  if (ScreenRowsOf(line) > 1) rows = HeaderRows(line, static_cast<size_t>(ScreenColumns()));
  if (!IsShownAsQuote(line)) HighlightOn();
  for (const std::string& row : rows) {
    WriteText(row);
    NewLine();
    taken += ScreenRowsOf(row);
  }
  HighlightOff();
  return taken;
}

// Writes the finished line in the line buffer; the screen rows it took (0
// when it was not written).  A plain line shows its first 255 characters;
// one with escape sequences (colours) shows whole, as its bytes look on a
// terminal, since a cut would break its last sequence and lose the
// colours' text.
int WriteFinishedLine(Display& show) {
  std::string& line = show.line;
  line = WithoutLineEnd(line);
  if (line.size() > kMaxLine && !IsDrawnRow(show.line_start) && line.find('\x1b') == std::string::npos)
    line.resize(kMaxLine);
  if (line == kSeparator && !(g_source && g_source->no_separator)) {
    show.ended = true;
    EndPacketColours();  // the end line in the terminal's own colours
  }
  if (IsDrawnRow(show.line_start)) {
    WriteLineText(line);
    NewLine();
    return ScreenRowsOf(line);
  }
  if (IsControlLine(line)) {
    if (!g_settings.kludges) return 0;
    WriteLineText(line);
    NewLine();
    return ScreenRowsOf(line);
  }
  if (show.header_lines_left > 0) return WriteHeaderLine(show, line);
  if (!IsShownAsQuote(line)) HighlightOn();
  WriteLineText(line);
  NewLine();
  HighlightOff();
  return ScreenRowsOf(line);
}

// The "<more>" prompt at the end of a page: Space shows the next page,
// Enter one more line, Backspace the previous page; any other key ends the
// display and goes back to the caller as its command.
void MorePrompt(Display& show, PageCursor& at) {
  EndPacketColours();  // what the message set stays in the message
  WriteText("<more>");
  CarriageReturn();
  unsigned char key = ReadKeyWithMeanings(kMoreKeys);
  if (key == kDelete) key = kBackspace;
  if (key != kSpace && key != kEnter && key != kBackspace) {
    *show.command_key = key;
    show.running = false;
  }
  WriteText("      ");
  CarriageReturn();
  if (key == kEnter) {
    --show.line_count;
  } else if (key == kBackspace) {
    show.header_lines_left = PageBack(at);
    ClearScreen();
    show.line_count = 0;
    show.line.assign(1, static_cast<char>(at.current));
    show.line_start = at.position;
    if (at.position == g_header_start) show.header_lines_left = kMostHeaderLines;
  } else {
    show.line_count = 1;
    PushPage(at.position, show.header_lines_left);
  }
}

// A line ended (at the LF under the cursor).
void HandleLineEnd(Display& show, PageCursor& at) {
  // Lines count by the rows they take, so a narrow terminal pages before
  // wrapped lines scroll away unseen.
  show.line_count += static_cast<unsigned>(WriteFinishedLine(show));
  show.line.clear();
  if (KeyWaiting()) {
    show.running = false;  // the key stays for the caller
    return;
  }
  if (show.line_count > g_settings.screen && !show.ended) MorePrompt(show, at);
}

// The display goes back a page.  A page begun inside the header starts
// at the LF that ended the page before: it goes with the header line
// after it (as at "<more>"), so that the header goes on there.
void PageBackInto(Display& show, PageCursor& at) {
  show.header_lines_left = PageBack(at);
  if (show.header_lines_left == 0 || !at.valid || at.current != '\n') return;
  show.line.assign(1, '\n');
  show.line_start = at.position;
  Advance(at, 1);
}

void RunDisplay(Display& show, PageCursor& at) {
  for (;;) {
    if (!at.valid) {
      // The file ended before the separator: write what is left and stop.
      if (!show.line.empty()) {
        show.ended = true;
        WriteFinishedLine(show);
      }
      return;
    }
    if (show.line.empty()) {
      show.line_start = at.position;
      if (at.position == g_header_start) show.header_lines_left = kMostHeaderLines;
    }
    if (show.line.size() < kMaxLongLine) show.line += static_cast<char>(at.current);
    if (at.current == '\n') HandleLineEnd(show, at);
    if (show.running) show.running = at.current != 0;
    Advance(at, 1);
    if (show.ended || !show.running) return;
  }
}

}  // namespace

PagedText PrepareText(const std::string& raw) {
  PagedText prepared;
  std::vector<std::string> rows;
  if (!HoldsCursorSequences(raw) || !DrawOnScreenModel(raw, ScreenColumns(), rows)) {
    // Plain text, or art that takes more drawing than a message may: its
    // lines as they stand (their colours kept, the rest shown as marks).
    prepared.text = raw;
    return prepared;
  }
  for (const std::string& row : rows) prepared.text += row + "\r\n";
  prepared.drawn = true;
  return prepared;
}

void ShowText(const PagedText& text, size_t start, bool back_page, unsigned char& command_key) {
  if (!back_page) {
    ClearPageStack();
    g_prepared = PreparedMessage();
    g_prepared.active = true;
    g_prepared.text = text.text;
    g_prepared.rows_end = text.drawn ? text.text.size() : 0;
    g_prepared.no_separator = true;
    g_header_start = kNoHeader;
  }
  g_source = &g_prepared;
  Display show;
  show.command_key = &command_key;
  while (KeyWaiting()) ReadKey();
  PageCursor at;
  if (back_page) {
    PageBackInto(show, at);
  } else {
    GoTo(at, start);
    PushPage(start);
  }
  RunDisplay(show, at);
  EndPacketColours();
}

void ShowMessage(bool back_page, const MailIndexEntry& entry, int32_t& previous_link,
                 int32_t& next_link, unsigned char& command_key) {
  if (!back_page) {
    ClearPageStack();
    ReadMessageLinks(entry, previous_link, next_link);
  }
  Display show;
  show.command_key = &command_key;
  while (KeyWaiting()) ReadKey();

  PageCursor at;
  if (back_page) {
    g_source = g_prepared.active ? &g_prepared : nullptr;
    PageBackInto(show, at);
  } else {
    g_source = nullptr;
    g_prepared.active = false;
    // The opening text (number 0) starts the file; its start is recorded
    // like a message's, so that Backspace on its first page draws it again.
    uint64_t start = entry.number > 0 ? entry.offset : 0;
    Drawing drawing = Drawing::kPlain;
    if (PrepareMessage(entry, start, drawing)) {
      g_source = &g_prepared;
      start = 0;
    }
    if (drawing == Drawing::kTooMuchWork) {
      WriteLine(kTooMuchToDraw);
      show.line_count = 1;
    }
    g_header_start = entry.number > 0 ? start : kNoHeader;
    GoTo(at, start);
    PushPage(start);
  }
  RunDisplay(show, at);
  EndPacketColours();  // what the message set stays in the message
}
