#include "converter/converter_settings.h"

#include <string>
#include <vector>

#include "common/settings_syntax.h"
#include "converter/converter_state.h"

namespace {

constexpr size_t kPrefixMax = 79;

const SettingsKeyword<ConverterSettings> kConverterKeywords[] = {
    ValueKeyword("DRIVE", &ConverterSettings::drive, kPrefixMax),
    ValueKeyword("QWKIN", &ConverterSettings::qwk_in, kPrefixMax),
    FlagKeyword("QWKTIDY", &ConverterSettings::qwk_tidy),
};

}  // namespace

void ReadConverterSettings() {
  ApplySettingDefaults(kConverterKeywords, g_converter_settings);
  std::vector<std::string> lines;
  if (ReadTextFileLines(kSettingsFileName, lines) != 0) return;
  // The converter's keywords take no numbers, so nothing can be refused.
  RunSettingsPass(lines, kConverterKeywords, g_converter_settings);
}

void FormFileNames() {
  const std::string& in = g_converter_settings.qwk_in;
  const std::string& out = g_converter_settings.drive;
  g_converter_files.control = in + "CONTROL.DAT";
  g_converter_files.messages = in + "MESSAGES.DAT";
  g_converter_files.areas = out + "AREASQ.KOB";
  g_converter_files.user = out + "USERQ.KOB";
  g_converter_files.index = out + "MAILQIDX.KOB";
  g_converter_files.batch = out + "BATQMAIL.KOB";
  g_converter_files.summary = out + "SUMMARYQ.KOB";
  g_converter_files.board_numbers = out + "QWKNUMQ.KOB";
}
