// The packet's summary file page by page, and the message number the user
// types under it.
//
// The result is a 16-bit message number: a typed number above 65535 names
// no message and is ignored (the page is drawn again); 32768 to 65535 are
// taken as they are.
//
// The area column of a converted packet's summary shows 10 characters of
// the area's name.  When some area's name is longer, the column shows each
// line's area by its number and as much of its name as the terminal's width
// gives room for (all of it on a wide one), so that no two areas look
// alike; a packet whose names all fit keeps the lines as they stand.
#include "reader/reading/summary_select.h"

#include <string>
#include <vector>

#include <algorithm>
#include <unordered_map>

#include "common/kob_format.h"
#include "platform/dos_file.h"
#include "reader/area_table.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading/list_prompt.h"
#include "reader/screen_size.h"

namespace {

constexpr size_t kBlockSize = 16384;
constexpr size_t kMaxLine = 255;
const char kEndOfText = '\x1a';
const std::string kEndMark(1, kEndOfText);
const char kHeading[] = "Messages that you selected to read";

// The summary's lines with the area column laid out anew (a converted
// packet whose area names do not fit the column): each message's area and
// the widths.
struct AreaColumn {
  bool active = false;
  std::unordered_map<uint16_t, uint16_t> area_of;  // message number -> area
  size_t number_width = 0;  // of the widest area number with messages
};

constexpr size_t kAreaColumnWidth = 10;    // the converter's
constexpr size_t kSummaryLineWidth = 77;   // a converted summary line

AreaColumn MakeAreaColumn() {
  AreaColumn column;
  if (!g_user.qwk) return column;
  for (const AreaEntry& area : g_areas) {
    if (area.message_count == 0) continue;
    if (area.name.size() > kAreaColumnWidth) column.active = true;
    column.number_width = std::max(column.number_width, std::to_string(static_cast<uint16_t>(area.number)).size());
  }
  if (!column.active) return column;
  for (uint32_t k = 0; k < g_index.count; ++k) column.area_of[g_index.records[k].number] = g_index.records[k].area;
  return column;
}

// A converted line with its area as "4015 DOVE-Net Synchronet ...", the
// column as wide as the screen allows; any other line as it stands.
std::string WithArea(const AreaColumn& column, const std::string& line) {
  uint16_t number = 0;
  if (!column.active || !SummaryLineNumber(line, number)) return line;
  const auto found = column.area_of.find(number);
  if (found == column.area_of.end()) return line;
  const size_t spare = TerminalLineWidth() > kSummaryLineWidth ? TerminalLineWidth() - kSummaryLineWidth : 0;
  const std::string area_number = std::to_string(static_cast<uint16_t>(found->second));
  const std::string area = std::string(column.number_width - std::min(column.number_width, area_number.size()), ' ') +
                           area_number + " " + AreaName(static_cast<int16_t>(found->second));
  return SummaryLineWithArea(line, area, std::min(kAreaColumnWidth + spare, column.number_width + 1 + kAreaFieldMax));
}

// The summary file behind one 16 KB block; past the file's end it reads as
// 1Ah.
struct SummaryReader {
  DosFile file;
  std::string block = std::string(kBlockSize, kEndOfText);
  int64_t block_number = -1;
  uint64_t position = 0;
  std::string line;  // the line read last; kEndMark once the end was met
  AreaColumn column;

  ~SummaryReader() {
    if (file.IsOpen()) DosClose(file);
  }
};

char NextByte(SummaryReader& reader) {
  int64_t wanted = static_cast<int64_t>(reader.position / kBlockSize);
  if (wanted != reader.block_number) {
    MustSeek(reader.file, static_cast<uint64_t>(wanted) * kBlockSize);
    size_t got = 0;
    while (got < kBlockSize) {
      size_t n = MustRead(reader.file, &reader.block[got], kBlockSize - got);
      if (n == 0) break;
      got += n;
    }
    if (got < kBlockSize) reader.block[got] = kEndOfText;
    reader.block_number = wanted;
  }
  char byte = reader.block[reader.position % kBlockSize];
  ++reader.position;
  return byte;
}

// Echo mode with the area column laid out anew: the line's bytes as they
// came, or the line with its new column and the same line end.
void EchoWithArea(SummaryReader& reader) {
  std::string raw;
  for (;;) {
    const char byte = NextByte(reader);
    if (byte == kEndOfText) break;
    raw += byte;
    if (byte == '\n') break;
  }
  size_t bare = raw.size();
  while (bare > 0 && (raw[bare - 1] == '\r' || raw[bare - 1] == '\n')) --bare;
  WriteText(WithArea(reader.column, raw.substr(0, bare)) + raw.substr(bare));
  reader.line = raw.empty() || raw.back() != '\n' ? kEndMark : std::string();
}

// Reads one line (up to LF or the end of the text): written to the screen
// as it comes in echo mode, kept without CR and LF otherwise.
void ReadSummaryLine(SummaryReader& reader, bool echo) {
  reader.line.clear();
  if (echo && reader.column.active) {
    EchoWithArea(reader);
    return;
  }
  for (;;) {
    char byte = NextByte(reader);
    if (echo && byte != kEndOfText) WriteText(std::string(1, byte));
    if (!echo && byte != '\n' && byte != '\r' && reader.line.size() < kMaxLine)
      reader.line += byte;
    if (byte == kEndOfText) {
      reader.line = kEndMark;
      return;
    }
    if (byte == '\n') return;
  }
}

bool AtEnd(const SummaryReader& reader) { return reader.line == kEndMark; }

// With SUMMSKIP the listing starts at its heading line.  False when the
// file has none.
bool FindHeading(SummaryReader& reader, uint64_t& base) {
  reader.position = 0;
  uint64_t line_start = 0;
  do {
    line_start = reader.position;
    ReadSummaryLine(reader, false);
  } while (reader.line != kHeading && !AtEnd(reader) && !KeyWaiting());
  if (AtEnd(reader)) return false;
  base = line_start;
  return true;
}

// Lines count by the screen rows they take; a line that would not fit in
// the rows left starts the next page (unless it is the page's first).
void DrawSummaryPage(SummaryReader& reader, uint64_t start) {
  reader.position = start;
  ClearScreen();
  int rows_left = static_cast<int>(g_settings.screen) - 2;
  bool first = true;
  reader.line.clear();
  while (!AtEnd(reader) && rows_left > 0 && !KeyWaiting()) {
    const uint64_t line_start = reader.position;
    ReadSummaryLine(reader, false);
    const int rows = ScreenRowsOf(reader.line);
    if (!first && rows > rows_left) {
      reader.position = line_start;
      reader.line.clear();
      break;
    }
    reader.position = line_start;
    ReadSummaryLine(reader, true);
    rows_left -= rows;
    first = false;
  }
  NewLine();
}

// The summary's commands; the page marks come before "for more".
const std::vector<ListCommand> kSummaryCommands = {
    // keys  offered          label     page mark  action
    {{"-"},  HasPreviousPage, "(-)",    true,      TurnBack},
    {{"+"},  HasNextPage,     "(+)",    true,      TurnForward},
    {{"Q"},  nullptr,         "(Q)uit", false,     QuitList},
};

void WriteSummaryPrompt(const ListPages& pages) {
  EndPacketColours();
  std::string line = "Number of message, [" + std::to_string(g_index.lowest) + "-" +
                     std::to_string(g_index.highest) + "] ";
  const std::vector<std::string> marks = OfferedLabels(kSummaryCommands, pages, true);
  for (const std::string& mark : marks) line += mark + " ";
  if (!marks.empty()) line += "for more, ";
  line += "or ";
  for (const std::string& word : OfferedLabels(kSummaryCommands, pages, false)) line += word + " ";
  WriteText(line + ": ");
}

}  // namespace

uint16_t SelectFromSummary() {
  SummaryReader reader;
  MustOpenRead(g_settings.drive + g_files.summary, reader.file);
  reader.column = MakeAreaColumn();
  uint64_t base = 0;
  if (g_settings.summ_skip && !FindHeading(reader, base)) {
    WriteLine("Error in format of summary file");
    return 0;
  }
  ListPages pages;
  pages.first = base;
  for (;;) {
    DrawSummaryPage(reader, ShownPageStart(pages));
    pages.next = reader.position;
    pages.more = !AtEnd(reader);
    WriteSummaryPrompt(pages);
    const ListAnswer answer = ReadListAnswer(kSummaryCommands, pages);
    if (answer.quit) return 0;
    if (answer.is_number && answer.number <= 65535) return static_cast<uint16_t>(answer.number);
  }
}
