// Listing the board's text files and paging through one of them.
#include "reader/reading/board_text_screen.h"

#include "common/name_case.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "platform/key_decoding.h"
#include "reader/command_table.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading/message_display.h"
#include "reader/reading/message_list.h"
#include "reader/reading/cursor_list.h"
#include "reader/screen_size.h"
#include "reader/text_match.h"

namespace {

// The list file is a few lines; more than this is not one.
constexpr size_t kListMost = 64 * 1024;
constexpr size_t kSearchTextMax = 72;
constexpr size_t kOtherRows = 4;

// The file's bytes, at most `most`; false when it cannot be read or is
// larger.
bool ReadSmallFile(const std::string& path, size_t most, std::string& bytes) {
  DosFile file;
  if (DosOpenRead(path, file) != kDosOk) return false;
  uint64_t size = 0;
  bool read = DosFileSize(file, size) == kDosOk && size <= most;
  if (read) {
    bytes.assign(static_cast<size_t>(size), '\0');
    size_t got = 0;
    read = bytes.empty() || (DosRead(file, &bytes[0], bytes.size(), got) == kDosOk && got == bytes.size());
  }
  DosClose(file);
  return read;
}

std::string Line(const BoardText& text, size_t number, bool selected) {
  std::string line = selected ? ">" : " ";
  line += RightAlignedNumber(static_cast<uint32_t>(number), 3) + "  ";
  PutColumn(line, BoardTextTitle(text.kind), 15);
  return line + text.name;
}

void DrawList(const std::vector<BoardText>& texts, const CursorList& list) {
  ClearScreen();
  WriteLine(ColumnText("Bulletins and files of " + (g_user.bbs_id.empty() ? std::string("the board") : g_user.bbs_id)));
  NewLine();
  for (size_t k = list.top; k < list.count && k < list.top + list.page_rows; ++k)
    WriteLine(Line(texts[k], k + 1, k == list.cursor).substr(0, ScreenLineWidth()));
  NewLine();
  WriteText("Enter or a number to open, (Q)uit: ");
}

// Where the next line holding the text starts, from `from` on; false when
// no line does.
bool FindLine(const std::string& text, const std::string& what, size_t from, size_t& line_start) {
  if (from >= text.size()) return false;
  const FoldedPattern pattern = PrepareFoldedPattern(what);
  const size_t at = FindFolded(pattern, text.data() + from, text.size() - from);
  if (at == kNoMatch) return false;
  line_start = from + at;
  while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
  return true;
}

// One file in the pager, and where its prompt stands.
struct TextView {
  std::string name;
  PagedText text;
  size_t start = 0;        // where the display begins
  size_t search_from = 0;  // where the next search begins
  std::string searched;
  bool back_page = false;
};

// What the prompt under the file does after a command.
enum class ViewStep { kPrompt, kShow, kLeave };

// Shows the file from the next line that holds the text searched, from
// `search_from` on; one line when none does.
ViewStep FindNext(TextView& view) {
  size_t line_start = 0;
  if (!view.searched.empty() && FindLine(view.text.text, view.searched, view.search_from, line_start)) {
    view.start = line_start;
    const size_t end = view.text.text.find('\n', line_start);
    view.search_from = end == std::string::npos ? view.text.text.size() : end + 1;
    return ViewStep::kShow;
  }
  NewLine();
  if (!view.searched.empty()) WriteLine("No more lines hold \"" + ColumnText(view.searched) + "\"");
  return ViewStep::kPrompt;
}

ViewStep Search(TextView& view) {
  NewLine();
  WriteText("Search for: ");
  std::string what;
  if (!ReadPromptLine(kSearchTextMax, what) || what.empty()) return ViewStep::kPrompt;
  view.searched = what;
  view.search_from = view.start;
  return FindNext(view);
}

ViewStep ViewAgain(TextView& view) {
  view.start = view.search_from = 0;
  return ViewStep::kShow;
}

ViewStep PageBack(TextView& view) {
  view.back_page = true;
  return ViewStep::kShow;
}

ViewStep Leave(TextView&) { return ViewStep::kLeave; }

// One command of the prompt under a file.
struct ViewCommand {
  CommandKeys keys;
  const char* label;  // its words in the prompt line ("" for none)
  ViewStep (*action)(TextView&);
};

const std::vector<ViewCommand> kViewCommands = {
    {{"/"}, "(/) Search", Search},
    {{"N"}, "(N)ext found", FindNext},
    {{"V"}, "(V)iew again", ViewAgain},
    {{"Q"}, "(Q)uit", Leave},
    {{"\x08\x7f", {kScanPgUp, kScanDel}}, "", PageBack},  // Backspace, Delete
};

void WriteViewPrompt(const TextView& view) {
  EndPacketColours();
  CarriageReturn();
  std::string prompt = "[" + ColumnText(view.name) + "]";
  for (const ViewCommand& command : kViewCommands)
    if (*command.label != '\0') prompt += std::string(" ") + command.label + ",";
  prompt.back() = ':';
  WriteText(prompt + " ");
}

// The pager over one file and the prompt under it, until Q.
void ViewText(const std::string& name, const PagedText& text) {
  TextView view;
  view.name = name;
  view.text = text;
  static const std::vector<ExtendedKeyMeaning> meanings = CursorKeyMeanings(kViewCommands);
  for (;;) {
    ClearScreen();
    unsigned char key = 0;
    ShowText(view.text, view.start, view.back_page, key);
    view.back_page = false;
    ViewStep step = ViewStep::kPrompt;
    while (step == ViewStep::kPrompt) {
      WriteViewPrompt(view);
      if (key == 0) key = ReadKeyWithMeanings(meanings);
      const ViewCommand* command = FindCommand(kViewCommands, UpperLetter(key));
      key = 0;
      if (command) step = command->action(view);
    }
    if (step == ViewStep::kLeave) return;
  }
}

void OpenText(const BoardText& text) {
  std::string bytes;
  if (!ReadSmallFile(g_settings.drive + text.name, kBoardTextMost, bytes)) {
    WriteLine(text.name + " cannot be read, or is larger than " + std::to_string(kBoardTextMost >> 20) + " MiB");
    Delay(1000);
    return;
  }
  ViewText(text.name, PrepareText(bytes));
}

}  // namespace

std::vector<BoardText> PresentBoardTexts() {
  std::string bytes;
  if (!ReadSmallFile(g_settings.drive + kBoardTextListName, kListMost, bytes)) return {};
  std::vector<BoardText> present;
  for (const BoardText& text : DecodeBoardTextList(bytes))
    if (DosFileExists(g_settings.drive + text.name)) present.push_back(text);
  return present;
}

void ShowBoardTexts() {
  const std::vector<BoardText> texts = PresentBoardTexts();
  if (texts.empty()) return;
  CursorList list;
  list.count = texts.size();
  list.page_rows = CursorListRows(kOtherRows);
  for (;;) {
    DrawList(texts, list);
    const CursorListKey key = ReadCursorListKey(list, "Q");
    if (key.kind == CursorKey::kCommand) return;  // Q, the one command
    if (key.kind == CursorKey::kEnter) OpenText(texts[list.cursor]);
    if (key.kind == CursorKey::kNumber && key.number >= 1 && key.number <= texts.size()) {
      list.cursor = key.number - 1;
      KeepCursorInSight(list);
      OpenText(texts[list.cursor]);
    }
  }
}
