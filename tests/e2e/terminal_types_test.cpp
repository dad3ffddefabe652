// What the terminal can take, from its terminfo entry: TERM=dumb gets no
// escape sequence at all, a terminal without colours no colour; an xterm
// everything, as before.  Checked on what reached the pseudo-terminal.
#include <string>

#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

class TerminalTypesE2e : public ReadingE2eTest {
 protected:
  // Welcome screen, menu, the colourful message, back to the menu, quit;
  // everything the terminal was sent.
  std::string Session(const std::string& term, const std::string& settings) {
    Settings(settings);
    PacketBuilder packet;
    packet.Area(1, "Chat", "CHAT");
    packet.Message(1, 1).From("Ann").Subject("Colours").Body({"\x1b[1;31mred\x1b[0m and plain"});
    packet.Write(dir_);
    EXPECT_TRUE(pty_.Start(VEMBA_READER_BIN, {}, dir_, "", {"TERM=" + term}));
    EXPECT_TRUE(ToMenu());
    EXPECT_TRUE(Step("r", "(H)elp"));
    EXPECT_TRUE(Step("q", "(Q)uit"));
    QuitFromMenu();
    return pty_.Output();
  }
};

TEST_F(TerminalTypesE2e, ADumbTerminalGetsNoEscapeSequence) {
  const std::string out = Session("dumb", "HIGHLIGHT\r\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x0c'), std::string::npos) << out;
  EXPECT_NE(out.find("red and plain"), std::string::npos) << out;
  EXPECT_NE(out.find("(Q)uit"), std::string::npos) << out;
}

TEST_F(TerminalTypesE2e, ATerminalWithoutColoursGetsTheHighlightOnly) {
  const std::string out = Session("vt100", "HIGHLIGHT\r\n");
  EXPECT_EQ(out.find("\x1b[1;31m"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[0m\x1b[1m"), std::string::npos) << out;  // the reader's bold
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << out;
  EXPECT_NE(out.find("red"), std::string::npos) << out;
}

TEST_F(TerminalTypesE2e, AnXtermGetsTheColours) {
  const std::string out = Session("xterm-256color", "");
  EXPECT_NE(out.find("\x1b[1;31mred\x1b[0m and plain"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[2J\x1b[1;1H"), std::string::npos) << out;
}

}  // namespace
