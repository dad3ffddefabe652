// A UTF-8 editor in the built reader: the prepared message reaches it in
// UTF-8 under a UTF-8 locale and under one that names no character set
// (LANG=C), what it types comes back as CP 437, and the
// packed reply carries the accented letters with 8BIT, or leaves them out
// without it and says so.
#include <locale.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/composing_e2e.h"

namespace {

class Utf8EditorE2e : public ComposingE2eTest {};

TEST_F(Utf8EditorE2e, TypedUtf8ReachesThePackedReply) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
  freelocale(utf8);
  struct Case {
    const char* locale;  // the environment's locale variable
    bool eight_bit;
    std::string packed;  // the reply's text in the QWK message file
    const char* told;    // the import's line about losses ("" when none)
  } cases[] = {
      {"LANG=C.UTF-8", true, "Se\xA4or caf\x82.", ""},
      // The quote's U+25A0 is left out as well.
      {"LANG=C.UTF-8", false, "Seor caf.", "3 characters left out: 8BIT in DEFAULTS.VMB keeps accented letters"},
      // A locale that names no character set (common over ssh): the screen
      // is UTF-8 and so is the editor's text, both ways.
      {"LANG=C", true, "Se\xA4or caf\x82.", ""},
      {"LC_ALL=POSIX", true, "Se\xA4or caf\x82.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.eight_bit ? " 8BIT" : " without 8BIT"));
    for (const char* dir : {"work", "out"}) {
      std::string path = dir_ + "/" + dir;
      system(("rm -rf '" + path + "'").c_str());
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    Settings(std::string("FASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\nPACKER\r\n/bin/cp $2 $1\r\n") +
             (c.eight_bit ? "8BIT\r\n" : ""));
    // The editor's script sits beside the prepared message, in FASTDRIVE.
    WriteFile("work/EDITSCRIPT.TXT", "save work/GIVEN.VMB\nline Se\\xC3\\xB1or caf\\xC3\\xA9.\n");
    PacketBuilder packet('Q');
    packet.ConverterUser("JOHN SMITH", "MYBBS");
    packet.Area(0, "Main", "Main").Area(2, "Chat", "Chat");
    packet.Message(1, 2).To("John Smith").From("Jane Doe").Subject("Hello")
        .Body({"Synchronet \xFE origin"});
    packet.Write(dir_);
    session_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_, "", {c.locale}));
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(Step("r", "[1/1]"));
    ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
    ASSERT_TRUE(Step("y", "% Quotes in message"));
    const size_t quoted = pty().Output().size();
    if (!pty().WaitFor("[1/1]", 2000, quoted)) {
      ASSERT_TRUE(pty().WaitFor("private? ", kPtyTimeoutMs)) << pty().Output();
      ASSERT_TRUE(Step("n", "[1/1]"));
    }
    const std::string import = pty().Output();
    if (*c.told) {
      EXPECT_NE(import.find(c.told), std::string::npos) << import;
    } else {
      EXPECT_EQ(import.find("left out"), std::string::npos) << import;
    }
    ASSERT_TRUE(Step("q", "(P)ack the responses"));
    ASSERT_TRUE(pty().Send("p"));
    EXPECT_EQ(pty().WaitExit(), 0) << pty().Output();

    // The editor got UTF-8: Synchronet's FEh as U+25A0.
    EXPECT_NE(ReadFile("work/GIVEN.VMB").find(" JD> Synchronet \xE2\x96\xA0 origin\r\n"), std::string::npos)
        << ReadFile("work/GIVEN.VMB");
    const std::string message_file = ReadFile("out/MYBBS.REP");
    EXPECT_NE(message_file.find("\xE3" + c.packed + "\xE3"), std::string::npos) << message_file;
    EXPECT_EQ(message_file.find("\xC3"), std::string::npos) << "UTF-8 bytes reached the board";
  }
}

}  // namespace
