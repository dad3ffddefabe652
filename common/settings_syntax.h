// The syntax of the settings file DEFAULTS.VMB, shared by the reader and the
// converter: a keyword alone on a line, its value (if any) on the next line.
// Each program describes its keywords in a table of SettingsKeyword entries
// and runs one pass over the file's lines with it; keywords a program does
// not know are ordinary lines to it and are passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kSettingsFileName = "DEFAULTS.VMB";
// Characters of a keyword line that take part in the comparison.
constexpr size_t kKeywordLineLength = 80;
// The longest directory prefix or command a setting may hold: the system's
// own limit on a path name.
constexpr size_t kPathValueMax = 4095;

// Splits text file bytes into lines: LF ends a line, a CR just before the LF
// is dropped, and the text ends at its first 1Ah byte or its physical end.
// A last line without LF is a line; an empty text has no lines.
std::vector<std::string> SplitTextLines(const std::string& bytes);

// Reads the lines of a text file.  Returns the DOS error of opening it (0 when
// it opened, `lines` then filled); a failure while reading or closing an
// opened file ends the program with the run-time error report.
int ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);

// Walks the lines of one pass from top to bottom.  At the end of the file
// every further line reads as empty, as a text-file read at its end does, so
// a value keyword on the last line sets an empty value and a block ends.
struct SettingsCursor {
  const std::vector<std::string>* lines = nullptr;
  size_t next = 0;

  bool AtEnd() const { return lines == nullptr || next >= lines->size(); }
  // The next line, its first `keep` bytes kept and the rest of it skipped.
  std::string NextLine(size_t keep);
};

// A decimal number at the start of `line`, blanks (spaces, tabs) before it
// allowed, ending at the first non-digit; the rest of the line is ignored.
// False when the line holds no digit there.  Values above 4294967295 are
// held at that value (a range check then refuses them).
bool LeadingNumber(const std::string& line, uint32_t& value);

enum class SettingKind { kFlag, kValue, kNumber, kBlock };

// One row of a program's keyword table.  Build rows with FlagKeyword,
// ValueKeyword, NumberKeyword and BlockKeyword below.
template <typename Settings>
struct SettingsKeyword {
  const char* keyword;  // compared exactly with the whole (80-byte) line
  SettingKind kind;
  // kFlag: set to true by the keyword; false by default.
  bool Settings::*flag;
  // kValue: the next line, cut to `max_length`; `default_text` by default.
  std::string Settings::*text;
  size_t max_length;
  const char* default_text;
  // kNumber: a number from the next line; values above `max_number` are
  // refused (the setting keeps its value); `adjust`, when given, maps the
  // accepted value to the stored one.
  uint16_t Settings::*number;
  uint32_t max_number;
  uint16_t default_number;
  uint16_t (*adjust)(uint16_t value);
  // kBlock: reads the block's own lines from the cursor; `reset` gives the
  // block's settings their defaults.
  void (*block)(Settings& settings, SettingsCursor& cursor, const void* context);
  void (*reset)(Settings& settings);
  // kValue: a longer value is refused rather than cut (paths and commands,
  // where a cut value would name another file).
  bool refuse_longer;
};

template <typename Settings>
constexpr SettingsKeyword<Settings> FlagKeyword(const char* keyword, bool Settings::*flag) {
  return {keyword, SettingKind::kFlag, flag, nullptr, 0, nullptr,
          nullptr, 0, 0, nullptr, nullptr, nullptr, false};
}

template <typename Settings>
constexpr SettingsKeyword<Settings> ValueKeyword(const char* keyword,
                                                 std::string Settings::*text,
                                                 size_t max_length,
                                                 const char* default_text = "") {
  return {keyword, SettingKind::kValue, nullptr, text, max_length, default_text,
          nullptr, 0, 0, nullptr, nullptr, nullptr, false};
}

// A directory prefix or a command: up to kPathValueMax bytes, and a longer
// value is refused, never cut.
template <typename Settings>
constexpr SettingsKeyword<Settings> PathKeyword(const char* keyword,
                                                std::string Settings::*text,
                                                const char* default_text = "") {
  return {keyword, SettingKind::kValue, nullptr, text, kPathValueMax, default_text,
          nullptr, 0, 0, nullptr, nullptr, nullptr, true};
}

template <typename Settings>
constexpr SettingsKeyword<Settings> NumberKeyword(const char* keyword,
                                                  uint16_t Settings::*number,
                                                  uint32_t max_number,
                                                  uint16_t default_number,
                                                  uint16_t (*adjust)(uint16_t) = nullptr) {
  return {keyword, SettingKind::kNumber, nullptr, nullptr, 0, nullptr,
          number, max_number, default_number, adjust, nullptr, nullptr, false};
}

template <typename Settings>
constexpr SettingsKeyword<Settings> BlockKeyword(
    const char* keyword,
    void (*block)(Settings&, SettingsCursor&, const void*),
    void (*reset)(Settings&)) {
  return {keyword, SettingKind::kBlock, nullptr, nullptr, 0, nullptr,
          nullptr, 0, 0, nullptr, block, reset, false};
}

// Gives every setting of the table its default.
template <typename Settings, size_t N>
void ApplySettingDefaults(const SettingsKeyword<Settings> (&table)[N], Settings& settings) {
  for (const SettingsKeyword<Settings>& row : table) {
    switch (row.kind) {
      case SettingKind::kFlag: settings.*row.flag = false; break;
      case SettingKind::kValue: settings.*row.text = row.default_text; break;
      case SettingKind::kNumber: settings.*row.number = row.default_number; break;
      case SettingKind::kBlock: if (row.reset) row.reset(settings); break;
    }
  }
}

// One reading pass over `lines` with the keyword table, in table order for
// each line.  `context` is handed to the block readers (the reader passes
// the board address for ORIGIN).  Returns the keywords whose number line was
// refused (no number, or above the maximum), in file order, for the caller
// to report.  The keywords whose value was refused as too long (the setting
// keeps its previous value) go to `too_long`, when given.
template <typename Settings, size_t N>
std::vector<std::string> RunSettingsPass(const std::vector<std::string>& lines,
                                         const SettingsKeyword<Settings> (&table)[N],
                                         Settings& settings,
                                         const void* context = nullptr,
                                         std::vector<std::string>* too_long = nullptr) {
  std::vector<std::string> refused;
  SettingsCursor cursor;
  cursor.lines = &lines;
  while (!cursor.AtEnd()) {
    const std::string line = cursor.NextLine(kKeywordLineLength);
    for (const SettingsKeyword<Settings>& row : table) {
      if (line != row.keyword) continue;
      switch (row.kind) {
        case SettingKind::kFlag:
          settings.*row.flag = true;
          break;
        case SettingKind::kValue: {
          const std::string value = cursor.NextLine(std::string::npos);
          if (row.refuse_longer && value.size() > row.max_length) {
            if (too_long) too_long->push_back(row.keyword);
          } else {
            settings.*row.text = value.substr(0, row.max_length);
          }
          break;
        }
        case SettingKind::kNumber: {
          uint32_t value = 0;
          if (LeadingNumber(cursor.NextLine(255), value) && value <= row.max_number) {
            uint16_t stored = static_cast<uint16_t>(value);
            settings.*row.number = row.adjust ? row.adjust(stored) : stored;
          } else {
            refused.push_back(row.keyword);
          }
          break;
        }
        case SettingKind::kBlock:
          row.block(settings, cursor, context);
          break;
      }
    }
  }
  return refused;
}
