// The reader in a pseudo-terminal: the pager's keys, hidden control lines,
// the reading loop's commands and modes, and resuming a saved position.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/banner_rows.h"
#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

std::vector<std::string> Body(int lines) {
  std::vector<std::string> body = {"\x01MSGID: 2:250/107 1a2b3c4d"};
  for (int k = 1; k <= lines; ++k) body.push_back("body " + std::string(k < 10 ? "0" : "") + std::to_string(k));
  body.push_back("SEEN-BY: 250/107 108");
  return body;
}

// Areas 1 and 3; #1 long and to the user, #2 threads on to #3 in area 3,
// #4 to the user.
PacketBuilder ReadingPacket() {
  PacketBuilder packet;
  packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT").Area(3, "Tech", "TECH");
  packet.Opening({"Welcome to the reading test"});
  packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Long one").ToUser().Body(Body(30));
  packet.Message(2, 1).From("Ann").Subject("Thread start").Thread(" See 3").Body({"two"});
  packet.Message(3, 3).From("Bob").Subject("Thread reply").Thread(" 2").Body({"three"});
  packet.Message(4, 1).From("Cy").Subject("Last").ToUser().Thread(" 99 150").Body({"four", "> a quote", "four again"});
  return packet;
}

void DropLine(std::string& text, const std::string& start) {
  size_t at = text.find(start);
  ASSERT_NE(at, std::string::npos);
  text.erase(at, text.find("\r\n", at) + 2 - at);
}

// The screen of the long message's first `lines` body lines and the pager's
// prompt below them.
std::vector<std::string> LongMessageScreen(int lines) {
  std::vector<std::string> screen = {
    "      To:  John Smith                 Message #:  1",
    "    From:  Jane Doe                   Submitted:  15 Jun 93 21:04:00",
    " Subject:  Long one                      Status:  Public",
    "Received:  No                             Group:  Chat (1)",
    "",
  };
  for (int k = 1; k <= lines; ++k) screen.push_back(Body(lines)[k]);
  screen.push_back("<more>");
  return screen;
}

class ReadingLoopE2e : public ReadingE2eTest {};

TEST_F(ReadingLoopE2e, PagerKeysOnALongMessage) {
  Settings("SCREEN\r\n10\r\n");
  StartReader(ReadingPacket());
  ASSERT_TRUE(ToMenu());
  EXPECT_TRUE(ScreenBecomes(pty_, BelowBanner({
                                      kAnyRow,  // today's date
                                      "",
                                      "(R)ead messages [all]",
                                      "(M)y mail only",
                                      "(O)ne area only",
                                      "(S)elect message from summary",
                                      "(U)nread messages only",
                                      "(L)ist messages",
                                      "(/) Search messages",
                                      "",
                                      "(E)nter new message",
                                      "",
                                      "(Q)uit",
                                  })));
  // Page 1: the header, the empty line and body 01 .. 06 (SCREEN + 1
  // lines); the kludge line before them is hidden and not counted.
  size_t from = pty_.Output().size();
  ASSERT_TRUE(Step("r", "<more>"));
  std::string page = Since(from);
  EXPECT_NE(page.find("body 06"), std::string::npos);
  EXPECT_EQ(page.find("body 07"), std::string::npos);
  EXPECT_EQ(page.find("MSGID"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, LongMessageScreen(6)));
  // Space: SCREEN more lines.
  from = pty_.Output().size();
  ASSERT_TRUE(Step(" ", "<more>"));
  page = Since(from);
  EXPECT_NE(page.find("body 07"), std::string::npos);
  EXPECT_NE(page.find("body 16"), std::string::npos);
  EXPECT_EQ(page.find("body 17"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, LongMessageScreen(16)));  // the prompt made way
  // Enter: one more.
  from = pty_.Output().size();
  ASSERT_TRUE(Step("\r", "<more>"));
  page = Since(from);
  EXPECT_NE(page.find("body 17"), std::string::npos);
  EXPECT_EQ(page.find("body 18"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, LongMessageScreen(17)));
  // Backspace (as the terminal sends it): the screen is cleared and the
  // page before is shown again, from the message's start.
  from = pty_.Output().size();
  ASSERT_TRUE(Step("\x7f", "<more>"));
  page = Since(from);
  EXPECT_NE(page.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(page.find("Long one"), std::string::npos);
  EXPECT_NE(page.find("body 06"), std::string::npos);
  EXPECT_EQ(page.find("body 07"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, LongMessageScreen(6)));
  // Another key ends the display and is the loop's command: N.
  ASSERT_TRUE(Step("n", "[2/4] (R)eply (+) (N)ext (P)rev (H)elp:"));
  EXPECT_NE(Since(from).find("Thread start"), std::string::npos);
  EXPECT_TRUE(ScreenBecomes(pty_, {
                                      "      To:                             Message #:  2 See 3",
                                      "    From:  Ann                        Submitted:  15 Jun 93 21:04:00",
                                      " Subject:  Thread start                  Status:  Public",
                                      "Received:  No                             Group:  Chat (1)",
                                      "",
                                      "two",
                                      "=-=-=-=-=-=-=",
                                      "[2/4] (R)eply (+) (N)ext (P)rev (H)elp:",
                                  }));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(ReadingLoopE2e, KludgesShownAndExportedWithAtSign) {
  Settings("KLUDGES\r\nHIGHLIGHT\r\nSCREEN\r\n60\r\n");
  StartReader(ReadingPacket());
  ASSERT_TRUE(Expect("Welcome to the reading test"));  // the opening text
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("m", "[1/4]"));
  ASSERT_TRUE(Step("n", "[4/4]"));
  // Highlighting: a quote is not set in bold, the lines around it are.
  const std::string on = "\x1b[0m\x1b[1m", off = "\x1b[0m";
  EXPECT_NE(Since(0).find(on + "four\r\n" + off + "> a quote\r\n" + off + on + "four again\r\n" + off),
            std::string::npos);
  ASSERT_TRUE(Step("p", "[1/4]"));
  // 01h is shown as its glyph, the smiling face.
  EXPECT_NE(pty_.Output().find("\xe2\x98\xba" "MSGID: 2:250/107 1a2b3c4d"), std::string::npos);
  EXPECT_NE(pty_.Output().find("SEEN-BY: 250/107 108"), std::string::npos);
  ASSERT_TRUE(Step("x", "Export filename: "));
  ASSERT_TRUE(Step("KLUDGES.TXT\r", "[1/4]"));
  std::string exported = ReadFile(dir_ + "/KLUDGES.TXT");
  EXPECT_NE(exported.find("\r\n@MSGID: 2:250/107 1a2b3c4d\r\nbody 01\r\n"), std::string::npos);
  EXPECT_NE(exported.find("body 30\r\nSEEN-BY: 250/107 108\r\n=-=-=-=-=-=-=\r\n"), std::string::npos);
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(ReadingLoopE2e, CommandsOfThePrompt) {
  Settings("SCREEN\r\n60\r\n");
  // A spooler along PATH stands for the printer.
  std::string bin = dir_ + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  WriteFile(bin + "/lpr", "#!/bin/sh\nexec cat >> PRINTED.TXT\n");
  ASSERT_EQ(chmod((bin + "/lpr").c_str(), 0755), 0);
  WriteFile(dir_ + "/OUT.TXT", "old\r\n");
  PacketBuilder packet = ReadingPacket();
  StartReader(packet, bin + ":/usr/bin:/bin");
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("r", "[1/4] (R)eply (N)ext (P)rev (H)elp:"));
  ASSERT_TRUE(Step("n", "[2/4] (R)eply (+) (N)ext"));
  ASSERT_TRUE(Step("+", "[3/4] (R)eply (-) (N)ext"));  // into area 3
  ASSERT_TRUE(Step("-", "[2/4] (R)eply (+) (N)ext"));
  ASSERT_TRUE(Step("p", "[1/4]"));
  ASSERT_TRUE(Step("p", "[1/4]"));  // nothing before the first
  ASSERT_TRUE(Step("v", "Long one"));
  ASSERT_TRUE(Step("\x7f", "Long one"));  // Backspace: the previous page, here the start
  ASSERT_TRUE(Step("h", "  (Q)uit to main menu"));
  // The help below the message's last lines, the prompt again under it.
  std::vector<std::string> help;
  for (int k = 18; k <= 30; ++k) help.push_back("body " + std::to_string(k));
  for (const char* row : {"=-=-=-=-=-=-=", "[1/4] (R)eply (N)ext (P)rev (H)elp: H",
                          "  (+,-) Follow message thread      (R)eply to current message",
                          "  (N)ext message                   (F)orward message",
                          "  (P)revious message               e(X)port message to file",
                          "  (<,>) Previous, next area        (L)ist messages",
                          "  (V)iew message again             Hardcop(Y) message to printer",
                          "  (S)ave position and go DOS       (M)ain menu, save position",
                          "  (Q)uit to main menu              (/) Search messages",
                          "  (U)nread: mark as not read       (B)ookmark on or off",
                          "  ([,]) Previous, next answer",
                          "[1/4] (R)eply (N)ext (P)rev (H)elp:"})
    help.push_back(row);
  EXPECT_TRUE(ScreenBecomes(pty_, help));
  ASSERT_TRUE(Step("x", "Export filename: "));
  ASSERT_TRUE(Step("OUT.TXT\r", "[1/4]"));
  ASSERT_TRUE(Step("y", "[1/4]"));
  ASSERT_TRUE(Step("m", "(C)ontinue reading"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit"));
  ASSERT_TRUE(Step("c", "[1/4]"));
  ASSERT_TRUE(Step("n", "[2/4]"));
  ASSERT_TRUE(Step("s", "Will resume from saved position..."));
  EXPECT_EQ(pty_.WaitExit(), 0);
  EXPECT_TRUE(SameTerminalMode(pty_.ModeBefore(), pty_.ModeNow()));

  std::string batch = packet.Bytes(PacketFile::kBatch);
  std::string message = batch.substr(packet.OffsetOfMessage(0), packet.OffsetOfMessage(1) - packet.OffsetOfMessage(0));
  DropLine(message, "\x01MSGID");  // hidden without KLUDGES
  DropLine(message, "SEEN-BY: ");
  EXPECT_EQ(ReadFile(dir_ + "/OUT.TXT"), "old\r\n" + message);
  EXPECT_EQ(ReadFile(dir_ + "/PRINTED.TXT"), "\r" + message);
  EXPECT_EQ(ReadFile(dir_ + "/VMBSTATE.VMB"), "D0 0 0 0 \r\nR2 -2\r\n");

  // The next start resumes at the same message, without the welcome screen.
  PtySession again;
  ASSERT_TRUE(again.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(again.WaitFor("[2/4] (R)eply (+)"));
  EXPECT_EQ(again.Output().find("Press a key"), std::string::npos);
  EXPECT_NE(again.Output().find("Thread start"), std::string::npos);
  ASSERT_TRUE(again.Send("q"));
  ASSERT_TRUE(again.WaitFor("(Q)uit"));
  EXPECT_EQ(again.Output().find("(C)ontinue reading"), std::string::npos);
  ASSERT_TRUE(again.Send("q"));
  EXPECT_EQ(again.WaitExit(), 0);
}

TEST_F(ReadingLoopE2e, ModesCountersAndNotices) {
  Settings("SCREEN\r\n60\r\n");
  StartReader(ReadingPacket());
  ASSERT_TRUE(ToMenu());
  // My mail: #1 and #4, counted among all messages.
  ASSERT_TRUE(Step("m", "[1/4]"));
  ASSERT_TRUE(Step("n", "[4/4] (R)eply (N)ext (P)rev"));  // links 99 and 150 lie outside
  ASSERT_TRUE(Step("q", "(Q)uit"));
  // One area: area 1 holds three messages; "<" and ">" move between areas.
  ASSERT_TRUE(Step("o", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("1\r", "[1/3]"));
  ASSERT_TRUE(Step("n", "[2/3]"));
  ASSERT_TRUE(Step(">", "[1/1]"));
  EXPECT_NE(pty_.Output().rfind("Thread reply"), std::string::npos);
  ASSERT_TRUE(Step("<", "[1/3]"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  ASSERT_TRUE(Step("o", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("7\r", "Can't find any messages in area 7"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit", kPtyTimeoutMs, pty_.Output().rfind("Can't find")));
  // The summary: a number no message carries.
  ASSERT_TRUE(Step("s", "or (Q)uit : "));
  ASSERT_TRUE(Step("99\r", "Message 99 not availible"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit", kPtyTimeoutMs, pty_.Output().rfind("availible")));
  ASSERT_TRUE(Step("s", "or (Q)uit : "));
  ASSERT_TRUE(Step("3\r", "[3/4] (R)eply (-)"));
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

TEST_F(ReadingLoopE2e, NoMailToTheUser) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).Body({"not for you"});
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  ASSERT_TRUE(Step("m", "Can't find any messages to you"));
  ASSERT_TRUE(pty_.WaitFor("(Q)uit", kPtyTimeoutMs, pty_.Output().rfind("Can't find")));
  QuitFromMenu();
}

}  // namespace
