// The converter's keywords read from DEFAULTS.VMB, and the run's file names
// formed from them.
#include "converter/converter_settings.h"

#include <string>
#include <vector>

#include "common/settings_syntax.h"
#include "converter/converter_exit.h"
#include "converter/converter_state.h"

namespace {

const SettingsKeyword<ConverterSettings> kConverterKeywords[] = {
    PathKeyword("DRIVE", &ConverterSettings::drive),
    PathKeyword("QWKIN", &ConverterSettings::qwk_in),
    FlagKeyword("QWKTIDY", &ConverterSettings::qwk_tidy),
};

}  // namespace

void ReadConverterSettings() {
  ApplySettingDefaults(kConverterKeywords, g_converter_settings);
  std::vector<std::string> lines;
  if (ReadTextFileLines(kSettingsFileName, lines) != 0) return;
  // The converter's keywords take no numbers; a directory too long for the
  // system is refused rather than cut to another one.
  std::vector<std::string> too_long;
  RunSettingsPass(lines, kConverterKeywords, g_converter_settings, nullptr, &too_long);
  if (!too_long.empty()) {
    StopConverter(std::string(kSettingsFileName) + ": the " + too_long.front() +
                  " value is longer than " + std::to_string(kPathValueMax) + " characters");
  }
}

void FormFileNames() {
  const std::string& in = g_converter_settings.qwk_in;
  g_converter_files.control = in + "CONTROL.DAT";
  g_converter_files.messages = in + "MESSAGES.DAT";
}
