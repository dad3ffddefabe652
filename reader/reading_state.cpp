// VMBSTATE.VMB: the resume position, the pending-import mark and the daily
// packet counter, carried from one run to the next as a few text lines.
#include "reader/reading_state.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/fido_address.h"
#include "common/settings_syntax.h"
#include "common/text_helpers.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"

namespace {

constexpr const char* kStateFileName = "VMBSTATE.VMB";
// The new state is written here and renamed over the old file, so a kill
// or a full disk never leaves a cut-off state file (and never loses an E
// line that makes the next start import an edited message).
constexpr const char* kStateTemporary = "VMBSTATE.$$$";

// Reads free-format numbers from one line: blanks before a number are
// skipped, a sign may lead it, and it ends at the first non-digit.
struct NumberReader {
  const std::string& line;
  size_t pos;

  bool Next(int32_t minimum, int32_t maximum, int32_t& value) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
      negative = line[pos] == '-';
      ++pos;
    }
    if (pos >= line.size() || line[pos] < '0' || line[pos] > '9') return false;
    int64_t magnitude = 0;
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
      if (magnitude <= 100000) magnitude = magnitude * 10 + (line[pos] - '0');
    }
    const int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < minimum || signed_value > maximum) return false;
    value = static_cast<int32_t>(signed_value);
    return true;
  }

  bool NextUnsigned(uint16_t& value) {
    int32_t v = 0;
    if (!Next(0, 65535, v)) return false;
    value = static_cast<uint16_t>(v);
    return true;
  }

  bool NextSigned(int16_t& value) {
    int32_t v = 0;
    if (!Next(-32768, 32767, v)) return false;
    value = static_cast<int16_t>(v);
    return true;
  }
};

// Reads `count` unsigned numbers; false (nothing to apply) when any is
// missing, not numeric or outside 0..65535.
bool ReadUnsignedNumbers(NumberReader& reader, uint16_t* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!reader.NextUnsigned(values[i])) return false;
  }
  return true;
}

// One line of the file.  A line whose numbers cannot be read is ignored
// whole, so a damaged line never half-sets a record.
void ApplyStateLine(const std::string& line) {
  if (line.empty()) return;
  NumberReader reader{line, 1};
  switch (line[0]) {
    case 'D': {
      uint16_t v[4];
      if (!ReadUnsignedNumbers(reader, v, 4)) return;
      g_state.counter_year = v[0];
      g_state.counter_month = v[1];
      g_state.counter_day = v[2];
      g_state.counter_count = v[3];
      return;
    }
    case 'R': {
      uint16_t message = 0;
      int16_t selector = 0;
      if (!reader.NextUnsigned(message) || !reader.NextSigned(selector)) return;
      g_state.resume_valid = true;
      g_state.saved_message = message;
      g_state.saved_selector = selector;
      return;
    }
    case 'E':
      g_state.pending_import = true;
      g_state.mark_on_disk = true;
      return;
    case 'T':
      // A clock value: the reader takes the clock afresh wherever it uses it.
      return;
    default:
      return;
  }
}

}  // namespace

void ReadReadingState() {
  std::vector<std::string> lines;
  // A file that cannot be opened leaves the defaults.
  if (ReadTextFileLines(kStateFileName, lines) != 0) return;
  for (const std::string& line : lines) ApplyStateLine(line);
}

void WriteReadingState(ImportMark mark) {
  // The read marks are saved with the state, so that every save point of
  // the reading state (each editor run, the end of a run) keeps them too.
  SaveReadMarks(g_marks);
  std::string text = "D" + UnsignedDecimal(g_state.counter_year) + " " +
                     UnsignedDecimal(g_state.counter_month) + " " +
                     UnsignedDecimal(g_state.counter_day) + " " +
                     UnsignedDecimal(g_state.counter_count) + " \r\n";
  if (g_state.resume_valid) {
    text += "R" + UnsignedDecimal(g_state.saved_message) + " " +
            std::to_string(static_cast<int>(g_state.saved_selector)) + "\r\n";
  }
  if (mark == ImportMark::kPending) text += "E\r\n";
  DosFile file;
  int error = DosCreate(kStateTemporary, file);
  if (error == 0) error = DosWrite(file, text.data(), text.size());
  if (error == 0) error = DosCommit(file);
  int closed = DosClose(file);
  if (error == 0) error = closed;
  const char* failed = kStateTemporary;
  if (error == 0) {
    failed = kStateFileName;
    error = DosRename(kStateTemporary, kStateFileName);
  }
  if (error != 0) {
    // The old state file is still whole; only the unfinished copy goes.
    DosDelete(kStateTemporary);
    RunTimeError(error, failed);
  }
  g_state.mark_on_disk = mark == ImportMark::kPending;
}
