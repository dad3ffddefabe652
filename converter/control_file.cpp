// Reading CONTROL.DAT line by line into the board's table, and writing the
// area list from it.
#include "converter/control_file.h"

#include <algorithm>
#include <vector>

#include "common/dos_text_reader.h"
#include "common/kob_format.h"
#include "common/text_helpers.h"
#include "converter/conference_table.h"
#include "converter/converter_console.h"
#include "converter/converter_exit.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"
#include "converter/qwk_header.h"
#include "converter/qwk_files.h"
#include "converter/qwk_input.h"
#include "converter/qwk_limits.h"
#include "platform/run_time_error.h"

namespace {

// Limits on what is kept: longer lines or names are shortened, not refused.
constexpr size_t kLineMax = 255;
constexpr size_t kBbsIdMax = 8;
constexpr size_t kUserNameWidth = 25;
// As much of a name as the reader keeps of an area's name.
constexpr size_t kConferenceNameMax = 36;

// The control file as it is read: the reader and the number of the line
// that comes next, for the messages.
struct ControlReader {
  std::string bytes;  // the unpacked file, read whole
  // The destructor covers the exits by exception: StopConverter throws out of the middle of a
  // read.
  DosTextReader text;
  int line_number = 0;
  ~ControlReader() { CloseDosText(text); }
};

// The next line; past the end of the file every line reads as empty.
std::string NextLine(ControlReader& control, bool& present) {
  std::string line;
  // Counted before the read, so an error message names the line just taken, the first being 1.
  ++control.line_number;
  present = ReadDosTextLine(control.text, line, kLineMax);
  return line;
}

// For lines whose absence is tolerated: the caller cannot tell a missing line from an empty one.
std::string NextLine(ControlReader& control) {
  bool present = false;
  return NextLine(control, present);
}

// A number line that must be there: a missing one is a cut-off file, a
// wrong one a run-time error.
int16_t NextNumber(ControlReader& control) {
  bool present = false;
  const std::string line = NextLine(control, present);
  if (!present) StopConverter("Premature end of file when reading CONTROL.DAT");
  int16_t value = 0;
  if (!ParseControlNumber(line, value)) {
    // The line's message is the last word; no generic report after it.
    ConverterWriteLine("Invalid number in CONTROL.DAT line " + std::to_string(control.line_number));
    ConverterFlush();
    RunTimeErrorAlreadyReported(kInvalidNumericFormat);
  }
  return value;
}

void ShowLabelled(const char* label, const std::string& text) {
  ConverterWriteLine(std::string(label) + text);
}

void ReadBoardLines(ControlReader& control) {
  ShowLabelled("BBS name:  ", NextLine(control));
  ShowLabelled("Location:  ", NextLine(control));
  ShowLabelled("Phone no:  ", NextLine(control));
  ShowLabelled("Sysop   :  ", NextLine(control));
  const std::string id_line = NextLine(control);
  const size_t comma = id_line.find(',');
  if (comma == std::string::npos) StopConverter("Error in BBS name field");
  g_board.bbs_id = id_line.substr(comma + 1, kBbsIdMax);
  ShowLabelled("Date    :  ", NextLine(control));
  const std::string user = NextLine(control);
  ShowLabelled("User    :  ", user);
  g_board.user_name = WordCapitalised(FitToWidth(user, kUserNameWidth));
  for (int k = 8; k <= 10; ++k) NextLine(control);
}

void ReadConferences(ControlReader& control) {
  // The file gives the number of conferences minus one, so 0 means one conference and 255 fills
  // the table. A negative value skips the loop and leaves no slot in use.
  const int16_t last = NextNumber(control);
  if (last >= kConferenceSlots) StopConverter("Too many areas.");
  g_board.last_slot = last;
  for (int k = 0; k <= last; ++k) {
    ConferenceSlot& slot = g_board.slots[k];
    slot.number = NextNumber(control);
    // The highest number starts at 0 in the fresh table, so negative numbers never lower it.
    if (slot.number > g_board.highest) g_board.highest = slot.number;
    bool present = false;
    // An empty name is accepted; only a missing line stops the run.
    const std::string name = NextLine(control, present);
    if (!present) StopConverter("Premature end of file when reading CONTROL.DAT");
    slot.name = name.substr(0, kConferenceNameMax);
  }
}

// The three lines after the conference list name the board's welcome,
// news and goodbye screens; a file that ends before them names none.
void ReadTextFileNames(ControlReader& control) {
  std::string* const names[] = {&g_board.welcome_file, &g_board.news_file, &g_board.goodbye_file};
  for (std::string* name : names) {
    std::string line = NextLine(control);
    const size_t first = line.find_first_not_of(" \t");
    *name = first == std::string::npos ? std::string() : TrimRight(line.substr(first));
  }
}

}  // namespace

// "  -12 abc" gives -12, while "12abc" is refused. The value is written only on success.
bool ParseControlNumber(const std::string& line, int16_t& value) {
  size_t k = 0;
  while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
  bool negative = false;
  if (k < line.size() && (line[k] == '+' || line[k] == '-')) negative = (line[k++] == '-');
  const size_t digits_start = k;
  int32_t total = 0;
  for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k) {
    total = total * 10 + (line[k] - '0');
    // Checking after each digit keeps the total far from overflow however long the line is. 32768
    // itself must pass here because -32768 is valid; without the minus sign the range check below
    // refuses it.
    if (total > 32768) return false;
  }
  // Refuses an empty line and a sign without digits.
  if (k == digits_start) return false;
  if (k < line.size() && line[k] != ' ' && line[k] != '\t') return false;
  if (negative) total = -total;
  if (total < -32768 || total > 32767) return false;
  value = static_cast<int16_t>(total);
  return true;
}

void ReadControlFile() {
  g_board = QwkBoard{};
  ControlReader control;
  if (const std::string* member = QwkArchiveMember("CONTROL.DAT")) {
    OpenDosTextOnBytes(*member, control.text);
  } else if (ReadQwkFile(g_converter_files.control, "CONTROL.DAT", kMostControlDatSize, control.bytes) != 0) {
    StopConverter("Can't open CONTROL.DAT");
  } else {
    OpenDosTextOnBytes(control.bytes, control.text);
  }
  ReadBoardLines(control);
  ReadConferences(control);
  ReadTextFileNames(control);
  CloseDosText(control.text);
}

std::string AreaListBytes() {
  const ConferenceIndex conferences = BuildConferenceIndex();
  std::vector<AreaListEntry> entries;
  entries.reserve(static_cast<size_t>(std::max<int32_t>(g_board.highest + 1, 0)));
  // An entry's position is its area number, so gaps need blank entries: conferences 0 and 3 give
  // four entries, with 1 and 2 blank. The 32-bit counter can pass a highest number of 32767 and
  // end the loop.
  for (int32_t area = 0; area <= g_board.highest; ++area) {
    const int slot = ConferenceSlotOf(conferences, area);
    if (slot < 0) {
      entries.push_back({"", ""});
    } else {
      const std::string& name = g_board.slots[slot].name;
      entries.push_back({name, name});
    }
  }
  return EncodeAreaList(entries);
}

void WriteAreaList() {
  DosFile& file = CreateOutput(Output::kAreas);
  MustWrite(file, AreaListBytes());
  CloseOutput(Output::kAreas);
}
