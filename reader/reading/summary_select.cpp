// The packet's summary file page by page, and the message number the user
// types under it.
//
// The result is a 16-bit message number: a typed number above 65535 names
// no message and is ignored (the page is drawn again); 32768 to 65535 are
// taken as they are.
#include "reader/reading/summary_select.h"

#include <string>
#include <vector>

#include "platform/dos_file.h"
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

// The summary file behind one 16 KB block; past the file's end it reads as
// 1Ah.
struct SummaryReader {
  DosFile file;
  std::string block = std::string(kBlockSize, kEndOfText);
  int64_t block_number = -1;
  uint64_t position = 0;
  std::string line;  // the line read last; kEndMark once the end was met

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

// Reads one line (up to LF or the end of the text): written to the screen
// as it comes in echo mode, kept without CR and LF otherwise.
void ReadSummaryLine(SummaryReader& reader, bool echo) {
  reader.line.clear();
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
