// Asking what to search for, the page of hits, and reading from one.
#include "reader/reading/search_screen.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/name_case.h"
#include "platform/console_device.h"
#include "reader/area_table.h"
#include "reader/batch_view.h"
#include "reader/console.h"
#include "reader/reading/area_select.h"
#include "reader/reading/message_list.h"
#include "reader/reading/message_search.h"
#include "reader/reading/cursor_list.h"
#include "reader/screen_size.h"

namespace {

constexpr size_t kSearchTextMax = 72;
// Records searched between two looks at the keyboard once the first page
// is up.
constexpr uint32_t kRecordsAPiece = 512;
// The heading, the column heading, the empty line and the prompt.
constexpr size_t kOtherRows = 4;
constexpr unsigned char kEscape = 0x1b, kEnter = 0x0d;

// The one-key answer to a question of the search; 0 when it was cancelled
// (Esc, Ctrl-C, Ctrl-G, or Q); Enter gives `default_key`.
unsigned char AskChoice(const std::string& question, const std::string& keys, unsigned char default_key) {
  WriteText(question);
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.extended) continue;
    unsigned char upper = UpperLetter(key.byte);
    if (upper == kEnter) upper = default_key;
    if (upper == kEscape || upper == 0x03 || upper == 0x07 || upper == 'Q') {
      NewLine();
      return 0;
    }
    if (keys.find(static_cast<char>(upper)) != std::string::npos) {
      WriteText(std::string(1, static_cast<char>(upper)));
      NewLine();
      return upper;
    }
  }
}

// The text to look for; false when the user typed none or cancelled.
bool AskSearchText(std::string& text) {
  NewLine();
  WriteText("Search for: ");
  return ReadPromptLine(kSearchTextMax, text) && !text.empty();
}

bool AskPlace(SearchPlace& place) {
  const unsigned char key = AskChoice("Look in (H)eaders, (T)ext or (B)oth? ", "HTB", 'B');
  if (key == 0) return false;
  place = key == 'H' ? SearchPlace::kHeaders : key == 'T' ? SearchPlace::kText : SearchPlace::kBoth;
  return true;
}

std::string PlaceWords(SearchPlace place) {
  switch (place) {
    case SearchPlace::kHeaders: return "headers";
    case SearchPlace::kText: return "texts";
    case SearchPlace::kBoth: break;
  }
  return "headers and texts";
}

std::string WhereWords(AreaSelector area) {
  if (area == kAllAreas) return "the whole packet";
  return "area " + std::to_string(area) + " " + AreaName(area);
}

// Where each column of a hit's line stands.
struct HitColumns {
  size_t width = 79, from = 0, subject = 0, found = 0;
};

constexpr size_t kHitNumber = 5, kHitArea = 5;

HitColumns LayOutHitColumns(size_t width) {
  HitColumns c;
  c.width = width;
  const size_t fixed = 1 + kHitNumber + 1 + kHitArea + 1;
  const size_t rest = width > fixed + 3 ? width - fixed - 3 : 0;
  c.from = std::clamp<size_t>(rest / 5, std::min<size_t>(rest, 6), 25);
  c.subject = std::clamp<size_t>(rest * 3 / 10, std::min<size_t>(rest - c.from, 8), 45);
  c.found = rest - c.from - c.subject;
  return c;
}

// The words around what was found, so that it stands in sight: from a
// third of the column before it (at a word's start where one is near),
// with "..." where the line was cut in front.
std::string FoundContext(const SearchHit& hit, size_t width) {
  static const char* const kLabels[] = {"To: ", "From: ", "Subject: ", ""};
  const std::string label = kLabels[static_cast<int>(hit.field)];
  const size_t at = std::min(hit.match, hit.line.size());
  const std::string before = ColumnText(std::string_view(hit.line).substr(0, at));
  std::string line = label + before + ColumnText(std::string_view(hit.line).substr(at));
  const size_t match = label.size() + before.size();
  size_t from = 0;
  if (match > width / 3) {
    from = match - width / 3;
    const size_t blank = line.find(' ', from);
    if (blank != std::string::npos && blank < match && blank - from < 10) from = blank + 1;
  }
  line = line.substr(from);
  while (!line.empty() && line[0] == ' ') line.erase(0, 1);
  return from > 0 ? "..." + line : line;
}

struct SearchScreen {
  PacketSearch search;
  BatchView view;
  bool view_open = false;
  CursorList list;
};

void CloseView(SearchScreen& screen) {
  if (!screen.view_open) return;
  screen.view_open = false;
  CloseBatchView(screen.view);
}

// Searches on to the end (the view is given back then).
void FinishSearch(SearchScreen& screen) {
  if (screen.view_open) SearchOn(screen.search, screen.view, SIZE_MAX, UINT32_MAX);
  CloseView(screen);
  screen.list.count = screen.search.hits.size();
}

bool Quit(SearchScreen&) { return false; }

// The prompt's commands under the hits.  Enter and the number typed read
// (RunSearch); the cursor keys move.
const std::vector<CursorListCommand<SearchScreen>> kHitCommands = {
    {{"Q"}, nullptr, "(Q)uit", Quit},
};

void DrawHits(const SearchScreen& screen) {
  const PacketSearch& search = screen.search;
  const HitColumns c = LayOutHitColumns(ScreenLineWidth());
  std::string heading = "Search for \"" + search.request.text + "\" in " + PlaceWords(search.request.place) +
                        " of " + WhereWords(search.request.area) + ": " + std::to_string(search.hits.size()) +
                        (search.done ? " found" : " found so far");
  ClearScreen();
  WriteLine(ColumnText(heading).substr(0, c.width));
  std::string columns = " ";
  PutColumn(columns, "  Num", kHitNumber);
  PutColumn(columns, " Area", kHitArea);
  PutColumn(columns, "From", c.from);
  PutColumn(columns, "Subject", c.subject);
  PutColumn(columns, "Found", c.found);
  WriteLine(columns.substr(0, c.width));
  const CursorList& list = screen.list;
  for (size_t k = list.top; k < list.count && k < list.top + list.page_rows; ++k) {
    const SearchHit& hit = search.hits[k];
    const MailIndexEntry& entry = g_index.records[hit.record - 1];
    std::string line(1, k == list.cursor ? '>' : ' ');
    PutColumn(line, RightAlignedNumber(entry.number, kHitNumber), kHitNumber);
    PutColumn(line, RightAlignedNumber(entry.area, kHitArea), kHitArea);
    PutColumn(line, hit.from, c.from);
    PutColumn(line, hit.subject, c.subject);
    PutColumn(line, FoundContext(hit, c.found), c.found);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    WriteLine(line.substr(0, c.width));
  }
  NewLine();
  WriteText(CursorListPrompt(kHitCommands, screen, "(+,-) page, Enter or a number to read"));
  // On the screen now, while the rest is searched.
  ConsoleFlush();
}

// The hit of message `number`; false when none is.
bool HitOfNumber(const PacketSearch& search, unsigned long number, size_t& at) {
  for (size_t k = 0; k < search.hits.size(); ++k) {
    if (g_index.records[search.hits[k].record - 1].number == number) {
      at = k;
      return true;
    }
  }
  return false;
}

void ReadHits(SearchScreen& screen, size_t at, const FindScreens& screens) {
  FinishSearch(screen);
  std::vector<uint32_t> records;
  records.reserve(screen.search.hits.size());
  for (const SearchHit& hit : screen.search.hits) records.push_back(hit.record);
  const uint32_t last = ReadAlong(records, at, &screens);
  const auto found = std::find(records.begin(), records.end(), last);
  if (found != records.end()) screen.list.cursor = static_cast<size_t>(found - records.begin());
  KeepCursorInSight(screen.list);
}

void RunSearch(const SearchRequest& request, const FindScreens& screens) {
  SearchScreen screen;
  StartSearch(screen.search, request);
  OpenBatchView(screen.view);
  screen.view_open = true;
  screen.list.page_rows = CursorListRows(kOtherRows);
  // The first page as soon as it is full.
  SearchOn(screen.search, screen.view, screen.list.page_rows, UINT32_MAX);
  screen.list.count = screen.search.hits.size();
  if (screen.search.done) CloseView(screen);
  if (screen.search.done && screen.search.hits.empty()) {
    WriteLine("No message holds \"" + ColumnText(request.text) + "\"");
    Delay(1000);
    return;
  }
  for (;;) {
    DrawHits(screen);
    // The rest is searched while no key is waiting; the page is drawn
    // again with the whole count when the search ends.
    bool ended_now = false;
    while (screen.view_open && !KeyWaiting()) {
      if (SearchOn(screen.search, screen.view, SIZE_MAX, kRecordsAPiece)) {
        FinishSearch(screen);
        ended_now = true;
      }
    }
    screen.list.count = screen.search.hits.size();
    if (ended_now) DrawHits(screen);
    const CursorListKey key = ReadCursorListKey(screen.list, PlainKeys(kHitCommands));
    if (key.kind == CursorKey::kCommand && !CarryOutListCommand(kHitCommands, screen, key.command)) break;
    if (key.kind == CursorKey::kEnter && screen.list.count > 0) ReadHits(screen, screen.list.cursor, screens);
    size_t at = 0;
    if (key.kind == CursorKey::kNumber) {
      FinishSearch(screen);
      if (HitOfNumber(screen.search, key.number, at)) ReadHits(screen, at, screens);
    }
  }
  CloseView(screen);
}

}  // namespace

void SearchFromReading(AreaSelector area, const FindScreens& screens) {
  SearchRequest request;
  if (!AskSearchText(request.text)) return;
  const std::string area_choice = "(A)rea " + std::to_string(area) + " " + AreaName(area);
  const unsigned char where =
      AskChoice("Search " + ColumnText(area_choice) + " or the (W)hole packet? ", "AW", 'W');
  if (where == 0 || !AskPlace(request.place)) return;
  request.area = where == 'A' ? area : kAllAreas;
  request.kludges = g_settings.kludges;
  request.qwk = g_user.qwk;
  RunSearch(request, screens);
}

void SearchFromMenu(const FindScreens& screens) {
  SearchRequest request;
  if (!AskSearchText(request.text)) return;
  const unsigned char where = AskChoice("Search (O)ne area or the (W)hole packet? ", "OW", 'W');
  if (where == 0 || !AskPlace(request.place)) return;
  request.area = kAllAreas;
  if (where == 'O') {
    const std::optional<int16_t> area = SelectArea(AreaListing::kWithMessages);
    if (!area) return;
    request.area = *area;
  }
  request.kludges = g_settings.kludges;
  request.qwk = g_user.qwk;
  RunSearch(request, screens);
}
