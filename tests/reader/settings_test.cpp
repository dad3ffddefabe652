// DEFAULTS.VMB: the line syntax, every keyword of the reader, and the two
// reading passes of start-up.
#include <string>
#include <vector>

#include "common/settings_syntax.h"
#include "reader/reader_state.h"
#include "reader/settings.h"
#include "tests/support/reader_test.h"

namespace {

// The lines joined with CR LF, as a user's editor writes them.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class SettingsTest : public ReaderTest {
 protected:
  // One pass over a settings file holding `lines`, on the defaults.
  ReaderSettings ReadPass(const std::vector<std::string>& lines, uint16_t net = 0,
                          uint16_t node = 0) {
    WriteFile("DEFAULTS.VMB", CrLf(lines));
    ReaderSettings s;
    SetDefaultSettings(s);
    ReadSettingsFile(s, net, node);
    return s;
  }
};

TEST(SettingsSyntaxTest, SplitTextLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB", {"A", "B"}},                 // LF alone ends a line; last line without end
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},   // an empty line is a line
      {"A\r\r\nB\rC\n", {"A\r", "B\rC"}},   // only the CR right before LF goes
      {"A\r\n\x1a" "B\r\n", {"A"}},         // the text ends at 1Ah
      {"A\x1a\r\nB", {"A"}},
      {"\x1a", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(SettingsSyntaxTest, LeadingNumber) {
  struct Case {
    std::string line;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"40", true, 40},          {"   40 columns", true, 40}, {"\t7", true, 7},
      {"40x", true, 40},         {"0", true, 0},             {"65536", true, 65536},
      {"99999999999", true, 4294967295u},
      {"", false, 0},            {"   ", false, 0},          {"x40", false, 0},
      {"-1", false, 0},          {"+5", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t value = 12345;
    EXPECT_EQ(LeadingNumber(c.line, value), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST_F(SettingsTest, DefaultsComeFromTheTable) {
  ReaderSettings s;
  s.soft_cr = s.kludges = s.use_pid = s.use_tag = s.qwk_tear = s.qwk_caps = true;
  s.no_strip = s.summ_skip = s.eight_bit = s.visible = s.highlight = true;
  for (std::string& line : s.sign) line = "x";
  s.fast_drive = s.drive = s.editor = s.packer = s.pack_to = s.intro = s.origin = "x";
  s.screen = 1;
  s.max_quote = 2;
  SetDefaultSettings(s);
  EXPECT_FALSE(s.soft_cr || s.kludges || s.use_pid || s.use_tag || s.qwk_tear ||
               s.qwk_caps || s.no_strip || s.summ_skip || s.eight_bit || s.visible ||
               s.highlight);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.sign[i], "") << i;
  EXPECT_EQ(s.fast_drive, "");
  EXPECT_EQ(s.drive, "");
  EXPECT_EQ(s.editor, "QEDIT.EXE $1");
  EXPECT_EQ(s.packer, "PKZIP.EXE $1 $2");
  EXPECT_EQ(s.pack_to, "");
  EXPECT_EQ(s.screen, 20);
  EXPECT_EQ(s.max_quote, 79);
  EXPECT_EQ(s.intro, "In a message to $t <$d> $f wrote:");
  EXPECT_EQ(s.origin, "");
}

TEST_F(SettingsTest, NoFileChangesNothing) {
  ReaderSettings s;
  SetDefaultSettings(s);
  s.drive = "kept/";
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.drive, "kept/");
  EXPECT_EQ(Output(), "");
}

TEST_F(SettingsTest, EachFlagSetsItsOwnSetting) {
  struct Case {
    const char* keyword;
    bool ReaderSettings::*flag;
  } cases[] = {
      {"SOFTCR", &ReaderSettings::soft_cr},     {"KLUDGES", &ReaderSettings::kludges},
      {"USEPID", &ReaderSettings::use_pid},     {"USETAG", &ReaderSettings::use_tag},
      {"QWKTEAR", &ReaderSettings::qwk_tear},   {"QWKCAPS", &ReaderSettings::qwk_caps},
      {"NOSTRIP", &ReaderSettings::no_strip},   {"SUMMSKIP", &ReaderSettings::summ_skip},
      {"8BIT", &ReaderSettings::eight_bit},     {"VISIBLE", &ReaderSettings::visible},
      {"HIGHLIGHT", &ReaderSettings::highlight},
  };
  for (const Case& c : cases) {
    ReaderSettings s = ReadPass({"; comment", c.keyword});
    for (const Case& other : cases) {
      EXPECT_EQ(s.*other.flag, other.flag == c.flag) << c.keyword << " -> " << other.keyword;
    }
  }
}

// Directories and commands take up to 4095 bytes, whole: a DOS cut would
// name another file.  INTRO, a text the user sees, keeps its cut.
TEST_F(SettingsTest, EachValueTakesTheNextLineUpToItsMaximum) {
  const std::string long_text(4095, 'v');
  struct Case {
    const char* keyword;
    std::string ReaderSettings::*text;
    std::string kept;
  } cases[] = {
      {"FASTDRIVE", &ReaderSettings::fast_drive, long_text},
      {"DRIVE", &ReaderSettings::drive, long_text},
      {"EDITOR", &ReaderSettings::editor, long_text},
      {"PACKER", &ReaderSettings::packer, long_text},
      {"PACKTO", &ReaderSettings::pack_to, long_text},
      {"INTRO", &ReaderSettings::intro, long_text.substr(0, 80)},
  };
  for (const Case& c : cases) {
    ReaderSettings s = ReadPass({c.keyword, " value with blanks "});
    EXPECT_EQ(s.*c.text, " value with blanks ") << c.keyword;
    s = ReadPass({c.keyword, long_text});
    EXPECT_EQ(s.*c.text, c.kept) << c.keyword;
  }
  // Only the named setting changes.
  ReaderSettings s = ReadPass({"DRIVE", "/var/mail/"});
  EXPECT_EQ(s.drive, "/var/mail/");
  EXPECT_EQ(s.fast_drive, "");
  EXPECT_EQ(s.pack_to, "");
  EXPECT_EQ(s.editor, "QEDIT.EXE $1");
}

// A directory or command longer than the system takes is refused at
// start-up, with the setting named, never cut and used.
TEST_F(SettingsTest, ATooLongPathValueStopsTheReader) {
  for (const char* keyword : {"FASTDRIVE", "DRIVE", "EDITOR", "PACKER", "PACKTO"}) {
    SCOPED_TRACE(keyword);
    ClearOutput();
    WriteFile("DEFAULTS.VMB", std::string(keyword) + "\r\n" + std::string(4096, 'v') + "\r\n");
    ReaderSettings s;
    SetDefaultSettings(s);
    const ReaderSettings defaults = s;
    EXPECT_EQ(RunCaught([&] { ReadSettingsFile(s, 0, 0); }), 0);
    EXPECT_EQ(Output(), "DEFAULTS.VMB: the " + std::string(keyword) +
                            " value is longer than 4095 characters\r\n");
    EXPECT_EQ(s.fast_drive + s.drive + s.editor + s.packer + s.pack_to,
              defaults.fast_drive + defaults.drive + defaults.editor + defaults.packer +
                  defaults.pack_to);
  }
}

TEST_F(SettingsTest, KeywordsAreMatchedExactly) {
  // Not keyword lines: the line is a comment, and so is the line after it
  // unless that one is a keyword itself.
  for (const char* near_miss : {"drive", "DRIVE ", " DRIVE", "Drive", "DRIVE\t", "DRIVES"}) {
    ReaderSettings s = ReadPass({near_miss, "/mail/"});
    EXPECT_EQ(s.drive, "") << near_miss;
    s = ReadPass({near_miss, "SOFTCR"});
    EXPECT_TRUE(s.soft_cr) << near_miss;
  }
}

TEST_F(SettingsTest, AValueLineIsNeverAKeyword) {
  ReaderSettings s = ReadPass({"EDITOR", "DRIVE", "/mail/", "PACKER", "SOFTCR"});
  EXPECT_EQ(s.editor, "DRIVE");
  EXPECT_EQ(s.drive, "");
  EXPECT_EQ(s.packer, "SOFTCR");
  EXPECT_FALSE(s.soft_cr);
}

TEST_F(SettingsTest, LastOccurrenceWins) {
  ReaderSettings s = ReadPass({"EDITOR", "vi $1", "SCREEN", "30", "EDITOR", "nano $1"});
  EXPECT_EQ(s.editor, "nano $1");
  EXPECT_EQ(s.screen_setting, 30);
}

TEST_F(SettingsTest, LineEndsAndFileEnd) {
  // LF-only lines, a last line without line end, and nothing after 1Ah.
  WriteFile("DEFAULTS.VMB", "DRIVE\n/mail/\nSOFTCR\r\n\x1aVISIBLE\r\n");
  ReaderSettings s;
  SetDefaultSettings(s);
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.drive, "/mail/");
  EXPECT_TRUE(s.soft_cr);
  EXPECT_FALSE(s.visible);

  WriteFile("DEFAULTS.VMB", "PACKTO\r\n/out/");
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.pack_to, "/out/");

  // A value keyword on the last line reads an empty value.
  WriteFile("DEFAULTS.VMB", "PACKTO\r\n");
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.pack_to, "");
}

TEST_F(SettingsTest, FileNameIsFoundRegardlessOfCase) {
  WriteFile("defaults.vmb", CrLf({"FASTDRIVE", "/tmp/work/"}));
  ReaderSettings s;
  SetDefaultSettings(s);
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.fast_drive, "/tmp/work/");
}

TEST_F(SettingsTest, NumbersAndQuoteWidth) {
  struct Case {
    const char* keyword;
    const char* line;
    uint16_t ReaderSettings::*number;
    uint16_t expected;
  } cases[] = {
      {"SCREEN", "25", &ReaderSettings::screen_setting, 25},
      {"SCREEN", "  25 lines per page", &ReaderSettings::screen_setting, 25},
      {"SCREEN", "0", &ReaderSettings::screen_setting, 0},
      {"SCREEN", "255", &ReaderSettings::screen_setting, 255},
      {"MAXQUOTE", "20", &ReaderSettings::max_quote, 79},
      {"MAXQUOTE", "40", &ReaderSettings::max_quote, 40},
      {"MAXQUOTE", "31", &ReaderSettings::max_quote, 79},
      {"MAXQUOTE", "32", &ReaderSettings::max_quote, 32},
      {"MAXQUOTE", "0", &ReaderSettings::max_quote, 79},
      {"MAXQUOTE", "65535", &ReaderSettings::max_quote, 65535},
      {"MAXQUOTE", " 72 wide", &ReaderSettings::max_quote, 72},
  };
  for (const Case& c : cases) {
    ReaderSettings s = ReadPass({c.keyword, c.line});
    EXPECT_EQ(s.*c.number, c.expected) << c.keyword << " " << c.line;
  }
  EXPECT_EQ(Output(), "");
}

TEST_F(SettingsTest, BadNumberKeepsThePreviousValueAndIsReported) {
  struct Case {
    const char* keyword;
    const char* line;
  } cases[] = {
      {"SCREEN", "256"},   {"SCREEN", "lots"}, {"SCREEN", ""},  {"SCREEN", "-1"},
      {"MAXQUOTE", "65536"}, {"MAXQUOTE", "99999999999"}, {"MAXQUOTE", "wide"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    ReaderSettings s = ReadPass({"SCREEN", "30", "MAXQUOTE", "50", c.keyword, c.line, "SOFTCR"});
    EXPECT_EQ(s.screen_setting, 30) << c.keyword << " " << c.line;
    EXPECT_EQ(s.max_quote, 50) << c.keyword << " " << c.line;
    EXPECT_TRUE(s.soft_cr) << "the line after the number line is read again";
    EXPECT_EQ(Output(), std::string("DEFAULTS.VMB: bad ") + c.keyword + " value ignored\r\n");
  }
  // A number keyword on the last line has no number either.
  ClearOutput();
  ReaderSettings s = ReadPass({"SCREEN"});
  EXPECT_EQ(s.screen_setting, kScreenNotSet);  // not given: the terminal decides
  EXPECT_EQ(Output(), "DEFAULTS.VMB: bad SCREEN value ignored\r\n");
}

TEST_F(SettingsTest, SignBlockOfThreeLines) {
  WriteFile("DEFAULTS.VMB",
            CrLf({"SIGN", "First", "  Second", std::string(90, 's'), "", "SOFTCR", "Junk"}));
  ReaderSettings s;
  SetDefaultSettings(s);
  s.sign[4] = "older line 4";
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.sign[1], "First");
  EXPECT_EQ(s.sign[2], "  Second");
  EXPECT_EQ(s.sign[3], std::string(75, 's'));
  EXPECT_EQ(s.sign[4], "older line 4");  // lines not given keep their values
  for (int i = 5; i <= 9; ++i) EXPECT_EQ(s.sign[i], "") << i;
  EXPECT_TRUE(s.soft_cr);  // the empty line was consumed; SOFTCR is a keyword line
}

TEST_F(SettingsTest, SignBlockOfElevenLines) {
  std::vector<std::string> lines = {"SIGN"};
  for (int i = 1; i <= 9; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("VISIBLE");  // the tenth and eleventh are keyword lines again
  lines.push_back("DRIVE");
  lines.push_back("/mail/");
  ReaderSettings s = ReadPass(lines);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.sign[i], "line " + std::to_string(i));
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.drive, "/mail/");
}

TEST_F(SettingsTest, SignBlockAtTheEndOfTheFile) {
  ReaderSettings s = ReadPass({"SIGN", "Only"});
  EXPECT_EQ(s.sign[1], "Only");
  EXPECT_EQ(s.sign[2], "");
}

TEST_F(SettingsTest, OriginBlockOverBothPasses) {
  WriteFile("DEFAULTS.VMB", CrLf({
                                "ORIGIN",
                                "250/1070 Not this board",
                                "250/107 The Board",
                                "250/107Glued",
                                "0/0 Anywhere",
                                "",
                                "HIGHLIGHT",
                            }));
  // The board 250/107: the first pass (address still 0/0) takes the 0/0
  // entry, the second pass replaces it.
  ReaderSettings s;
  SetDefaultSettings(s);
  ReadSettingsFile(s, 0, 0);
  EXPECT_EQ(s.origin, " * Origin: Anywhere");
  ReadSettingsFile(s, 250, 107);
  EXPECT_EQ(s.origin, " * Origin: The Board");
  EXPECT_TRUE(s.highlight);

  // Any other board keeps the 0/0 entry of the first pass.
  SetDefaultSettings(s);
  ReadSettingsFile(s, 0, 0);
  ReadSettingsFile(s, 250, 108);
  EXPECT_EQ(s.origin, " * Origin: Anywhere");
}

TEST_F(SettingsTest, OriginLaterMatchWinsAndIsCut) {
  const std::string text(90, 'o');
  ReaderSettings s = ReadPass({"ORIGIN", "2/3 Early", "2/3 " + text, "", "ORIGIN", "9/9 x", ""},
                              2, 3);
  // The entry line is kept to 80 characters, the setting cut to 80.
  EXPECT_EQ(s.origin, (" * Origin: " + text).substr(0, 80));
  s = ReadPass({"ORIGIN", "2/3 " + text, "2/3 Late", ""}, 2, 3);
  EXPECT_EQ(s.origin, " * Origin: Late");
  // Addresses are written as unsigned numbers.
  s = ReadPass({"ORIGIN", "65535/65535 Top", ""}, 65535, 65535);
  EXPECT_EQ(s.origin, " * Origin: Top");
}

TEST_F(SettingsTest, ReadingFailureIsARunTimeError) {
  WriteFile("DEFAULTS.VMB", CrLf({"SOFTCR"}));
  InjectFault(FaultKind::kRead, 1, 100);
  ReaderSettings s;
  SetDefaultSettings(s);
  EXPECT_EQ(RunCaught([&] { ReadSettingsFile(s, 0, 0); }), 100);
}

}  // namespace
