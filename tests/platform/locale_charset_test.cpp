// The terminal's character set: the one rule that decides it from the
// locale, and the conversions to and from a character set other than UTF-8.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <map>
#include <string>

#include "platform/locale_charset.h"

namespace {

class LocaleCharsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      saved_[name] = value ? value : "";
      had_[name] = value != nullptr;
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      if (had_[name]) {
        setenv(name, saved_[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    SetTerminalCodesetForTests("");  // decided afresh, as at a start
  }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::map<std::string, std::string> saved_;
  std::map<std::string, bool> had_;
};

TEST_F(LocaleCharsetTest, TheLocaleDecidesAndUtf8WhereItNamesNone) {
  const struct {
    const char* what;
    const char* variable;
    const char* value;
  } cases[] = {
      {"nothing set", nullptr, nullptr},
      {"LANG=C", "LANG", "C"},
      {"LC_ALL=POSIX", "LC_ALL", "POSIX"},
      {"LANG=C.UTF-8", "LANG", "C.UTF-8"},
      {"a locale that is not installed", "LANG", "xx_YY.ISO-8859-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.variable) setenv(c.variable, c.value, 1);
    SetTerminalCodesetForTests("");  // decide again
    EXPECT_TRUE(TerminalIsUtf8()) << TerminalCodeset();
    EXPECT_EQ(Utf8ToTerminal("caf\xC3\xA9 \xE2\x94\x80"), "caf\xC3\xA9 \xE2\x94\x80");
    if (c.variable) unsetenv(c.variable);
  }
  // LC_ALL comes before LANG: C there names no character set either.
  setenv("LANG", "xx_YY.ISO-8859-1", 1);
  setenv("LC_ALL", "C", 1);
  SetTerminalCodesetForTests("");
  EXPECT_TRUE(TerminalIsUtf8());
}

TEST_F(LocaleCharsetTest, AnotherCharacterSetBothWays) {
  SetTerminalCodesetForTests("ISO-8859-1");
  EXPECT_FALSE(TerminalIsUtf8());
  // What Latin-1 lacks (box drawing, the euro) shows as "?".
  EXPECT_EQ(Utf8ToTerminal("caf\xC3\xA9 \xE2\x94\x80\xE2\x82\xAC."), "caf\xE9 ??.");
  EXPECT_EQ(TerminalToUtf8("Se\xF1or caf\xE9"), "Se\xC3\xB1or caf\xC3\xA9");
  SetTerminalCodesetForTests("IBM437");
  EXPECT_EQ(Utf8ToTerminal("\xE2\x94\x80\xC3\xA9"), "\xC4\x82");
  EXPECT_EQ(TerminalToUtf8("\xC4\x82"), "\xE2\x94\x80\xC3\xA9");
}

}  // namespace
