// The reader's keywords of DEFAULTS.VMB: one table gives each keyword's
// kind, maximum, default and the setting it fills, and drives both the
// defaults and the reading pass.
#include "reader/settings.h"

#include "common/fido_address.h"
#include "common/settings_syntax.h"
#include "common/text_helpers.h"
#include "platform/dir_search.h"
#include "platform/program_exit.h"
#include "platform/run_time_error.h"
#include "reader/console.h"
#include "reader/external_programs.h"

namespace {

constexpr size_t kSignLines = 9;
constexpr size_t kSignLength = 75;
constexpr size_t kSignReadLength = 255;
constexpr size_t kOriginLength = 80;
constexpr size_t kOriginReadLength = 80;

// The board address the ORIGIN entries are matched against.
struct BoardAddress {
  uint16_t net;
  uint16_t node;
};

// Quote widths below 32 are unusable; they fall back to the default.
uint16_t QuoteWidth(uint16_t value) { return value < 32 ? 79 : value; }

// SIGN: up to nine non-empty lines become signature lines 1, 2, ...; the
// first empty line ends the block and is consumed.  Lines not given keep
// their values.
void ReadSignBlock(ReaderSettings& settings, SettingsCursor& cursor, const void*) {
  for (size_t i = 1; i <= kSignLines; ++i) {
    std::string line = cursor.NextLine(kSignReadLength);
    if (line.empty()) return;
    settings.sign[i] = line.substr(0, kSignLength);
  }
}

void ClearSign(ReaderSettings& settings) {
  for (std::string& line : settings.sign) line.clear();
}

// ORIGIN: lines "net/node text" up to the first empty line; each line for
// this board sets the origin line, so the last matching one wins.
void ReadOriginBlock(ReaderSettings& settings, SettingsCursor& cursor, const void* context) {
  const BoardAddress& board = *static_cast<const BoardAddress*>(context);
  const std::string prefix =
      UnsignedDecimal(board.net) + "/" + UnsignedDecimal(board.node) + " ";
  for (;;) {
    std::string line = cursor.NextLine(kOriginReadLength);
    if (line.empty()) return;
    if (line.compare(0, prefix.size(), prefix) == 0) {
      settings.origin = (" * Origin: " + line.substr(prefix.size())).substr(0, kOriginLength);
    }
  }
}

void ClearOrigin(ReaderSettings& settings) { settings.origin.clear(); }

using Keyword = SettingsKeyword<ReaderSettings>;

// In the order the reader tests them.
const Keyword kReaderKeywords[] = {
    FlagKeyword("SOFTCR", &ReaderSettings::soft_cr),
    FlagKeyword("KLUDGES", &ReaderSettings::kludges),
    FlagKeyword("USEPID", &ReaderSettings::use_pid),
    FlagKeyword("USETAG", &ReaderSettings::use_tag),
    FlagKeyword("QWKTEAR", &ReaderSettings::qwk_tear),
    FlagKeyword("QWKCAPS", &ReaderSettings::qwk_caps),
    FlagKeyword("NOSTRIP", &ReaderSettings::no_strip),
    FlagKeyword("SUMMSKIP", &ReaderSettings::summ_skip),
    FlagKeyword("8BIT", &ReaderSettings::eight_bit),
    FlagKeyword("VISIBLE", &ReaderSettings::visible),
    BlockKeyword("SIGN", ReadSignBlock, ClearSign),
    PathKeyword("FASTDRIVE", &ReaderSettings::fast_drive),
    PathKeyword("DRIVE", &ReaderSettings::drive),
    PathKeyword("EDITOR", &ReaderSettings::editor, "QEDIT.EXE $1"),
    PathKeyword("PACKER", &ReaderSettings::packer, "PKZIP.EXE $1 $2"),
    PathKeyword("PACKTO", &ReaderSettings::pack_to),
    NumberKeyword("SCREEN", &ReaderSettings::screen_setting, 255, kScreenNotSet),
    NumberKeyword("MAXQUOTE", &ReaderSettings::max_quote, 65535, 79, QuoteWidth),
    ValueKeyword("INTRO", &ReaderSettings::intro, 80, "In a message to $t <$d> $f wrote:"),
    FlagKeyword("HIGHLIGHT", &ReaderSettings::highlight),
    BlockKeyword("ORIGIN", ReadOriginBlock, ClearOrigin),
};

}  // namespace

void SetDefaultSettings(ReaderSettings& settings) {
  ApplySettingDefaults(kReaderKeywords, settings);
  settings.screen = 20;  // until the terminal's size is known
}

void ReadSettingsFile(ReaderSettings& settings, uint16_t board_net, uint16_t board_node) {
  const std::string found = FindFirstFile(kSettingsFileName);
  if (found.empty()) return;
  std::vector<std::string> lines;
  int error = ReadTextFileLines(found, lines);
  if (error != 0) RunTimeError(error, found);
  const BoardAddress board{board_net, board_node};
  std::vector<std::string> too_long;
  const std::vector<std::string> refused =
      RunSettingsPass(lines, kReaderKeywords, settings, &board, &too_long);
  // A path or command cut to fit would name another file: the reader does
  // not start on it.
  if (!too_long.empty()) {
    WriteLine(std::string(kSettingsFileName) + ": the " + too_long.front() +
              " value is longer than " + std::to_string(kPathValueMax) + " characters");
    StopProgram();
  }
  // A refused number keeps the setting's previous value; the user hears of
  // it once per pass.
  for (const std::string& keyword : refused) {
    WriteLine(std::string(kSettingsFileName) + ": bad " + keyword + " value ignored");
  }
  if (!refused.empty()) Delay(1000);
}
