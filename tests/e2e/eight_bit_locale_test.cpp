// The built reader under a real 8-bit locale (ISO-8859-1, KOI8-R), made
// with localedef into a folder of the test's own (LOCPATH), so no root is
// needed: the screen is written in the locale's character set, a key typed
// in it becomes its CP 437 character, and the editor reads and writes the
// prepared message in it.  Skipped, with a note, where no locale can be
// made (no localedef or no locale sources: Debian's locales package).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/composing_e2e.h"

namespace {

// Makes locale `name` from the sources `input` and `charmap` in `folder`;
// false when it cannot be made here.
bool MakeLocale(const std::string& folder, const std::string& name, const std::string& input,
                const std::string& charmap) {
  const std::string made = folder + "/" + name;
  struct stat st;
  if (stat((made + "/LC_CTYPE").c_str(), &st) == 0) return true;
  const std::string command = "localedef -i " + input + " -f " + charmap + " '" + made + "' >/dev/null 2>&1";
  (void)std::system(command.c_str());
  return stat((made + "/LC_CTYPE").c_str(), &st) == 0;
}

class EightBitLocaleE2e : public ComposingE2eTest {};

TEST_F(EightBitLocaleE2e, TheScreenTheKeysAndTheEditorUseTheLocalesCharacterSet) {
  const std::string folder = dir_ + "/locales";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // glibc's newlocale keeps a few bytes of LOCPATH's list without a
  // pointer to them (a C program of newlocale and freelocale alone shows
  // it): the sanitizer build is told to pass over that one allocation.
  WriteFile("lsan.supp", "leak:__argz_add_sep\n");
  const std::string leak_suppressions = "LSAN_OPTIONS=suppressions=" + dir_ + "/lsan.supp:print_suppressions=0";
  struct Case {
    const char* locale;
    const char* input;
    const char* charmap;
    // A CP 437 text of the packet and what the terminal is sent for it.
    std::string packet_text, shown;
    // Keys typed at To: (in the locale's set) and the addressee stored.
    std::string typed_to, stored_to;
    // What the editor finds of the addressee, what it writes, and the
    // text stored of it.
    std::string given_to, written, stored_text;
  } cases[] = {
      // Latin-1 has the accented letters; CP 437's box line it lacks.
      {"en_US.ISO-8859-1", "en_US", "ISO-8859-1",
       "Caf\x82 se\xA4or \xC4\xC4 end", "Caf\xE9 se\xF1or ?? end",
       "Jos\xE9", "Jos\x82",
       "To: Jos\xE9\r\n", "Se\\xF1or caf\\xE9.", "Se\xA4or caf\x82.\r\n"},
      // KOI8-R has the box line (80h) and no accented Latin letter.
      {"ru_RU.KOI8-R", "ru_RU", "KOI8-R",
       "Caf\x82 se\xA4or \xC4\xC4 end", "Caf? se?or \x80\x80 end",
       "Box\x80", "Box\xC4",
       "To: Box\x80\r\n", "line \\x80\\x80 drawn", "line \xC4\xC4 drawn\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (!MakeLocale(folder, c.locale, c.input, c.charmap)) {
      GTEST_SKIP() << "NOTE: locale " << c.locale
                   << " cannot be made here (localedef and Debian's locales package are needed)";
    }
    std::remove((dir_ + "/M002FA6B.VMB").c_str());
    Settings("8BIT\r\n");  // accented letters kept in the store
    EditorScript({"save GIVEN.VMB", std::string("line ") + c.written});
    PacketBuilder packet;
    packet.Area(1, "Chat", "CHAT");
    packet.Access(1, 0x02);
    packet.Message(1, 1).From("Ann").Subject("Hello").Body({c.packet_text});
    packet.Write(dir_);
    session_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_, "",
                            {"LOCPATH=" + folder, std::string("LANG=") + c.locale, leak_suppressions}));
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(Step("r", "(H)elp"));
    const std::string& screen = pty().Output();
    EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    EXPECT_EQ(screen.find("\xE2\x94\x80"), std::string::npos) << "UTF-8 reached the terminal";
    ASSERT_TRUE(Step("q", "(Q)uit"));

    ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
    ASSERT_TRUE(Step("1\r", "To: "));
    // The typed character is echoed in the locale's set.
    ASSERT_TRUE(Step(c.typed_to, c.typed_to));
    ASSERT_TRUE(Step("\r", "Subject: "));
    ASSERT_TRUE(Step("Hi\r", "(Q)uit"));
    EXPECT_EQ(ReadFile("GIVEN.VMB").substr(0, c.given_to.size()), c.given_to);
    const std::vector<ReplyRecord> replies = StoredReplies();
    ASSERT_EQ(replies.size(), 1u) << pty().Output();
    EXPECT_EQ(replies[0].to, c.stored_to);
    EXPECT_EQ(ReadFile(replies[0].text_stem + ".VMB"), c.stored_text);
    ASSERT_TRUE(pty().Send("q"));
    EXPECT_EQ(pty().WaitExit(), 0) << pty().Output();
  }
}

}  // namespace
