// Real FidoNet software reads the packets the reader writes: crashmail
// tosses them into *.msg bases, iftoss gates them to mail and news.  Each
// test skips, with a note, where its program is not installed.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "reader/packing/fido_packet.h"
#include "reader/reader_state.h"
#include "tests/support/crashmail_peer.h"
#include "tests/support/packing_fixture.h"

namespace {

// Kept apart from the text that follows it because a hex escape takes in every hex digit after it:
// "\x01FMPT" would begin with the byte 1Fh, not with 01h and an F.
const std::string K = "\x01";

// The needle itself when the haystack holds it, so a failure names it.
std::string Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos ? needle : "missing: " + needle;
}

// The fixture stores one netmail and two echomail replies, chosen so that private mail, an alias
// with a signature, and a second network address each show up in what the peers write. The tests
// compare against these exact names, texts and serials, so a change here has to be carried into
// their expectations.
class FidoPeerTest : public PackingTest {
 protected:
  void SetUp() override {
    PackingTest::SetUp();
    // With both paths empty the packet and the archive land in the current directory, where
    // MakePacket and the *.PKT searches look for them by bare name.
    g_settings.fast_drive = "";
    g_settings.pack_to = "";
    // The archive this packer makes is the packet itself, uncompressed, so its bytes can go
    // straight to a peer program.
    g_settings.packer = CopyPacker();
    g_settings.sign[1] = "Sig line";
    g_origin_line = " * Origin: Test Board";

    ReplyRecord net = NetmailReply(1, 234, 56, 7, "Jane Doe", "Netmail subject");
    net.flags |= kReplyPrivate;
    AddReply(net, {K + "REPLY: 1:234/56.7 11112222", "Hello Jane,", "", "Second paragraph."});
    ReplyRecord echo = EchoReply(1, "Everyone", "Echo subject");
    // The alias flag is why this message comes from "Johnny B" while the other two come from "John
    // Smith"; node 1 picks sign[1], which ends up as "... Sig line".
    echo.flags = kReplyAlias;
    echo.node = 1;
    echo.serial = "313c4a8e";
    // The last two lines imitate a tear line and an origin line. The writer has to alter them, or
    // a tosser could take them for the real ones that follow the text.
    AddReply(echo, {"Hi all", "--- fake tear", " * Origin: fake"});
    // Area 3 belongs to the other network, so this reply must go out from 2:251/10.3 instead of
    // 2:250/107.3.
    ReplyRecord other = EchoReply(3, "Bob", "Other net");
    other.serial = "313c4a8f";
    AddReply(other, {"Sent from the other address"});
  }

  // Packs the three replies; the packet's bytes.
  std::string MakePacket() {
    // EXPECT and not ASSERT, since ASSERT returns without a value and this method returns a
    // string. Callers therefore check for an empty packet themselves.
    EXPECT_EQ(RunCaught(PackFidoReplies), 0) << Output();
    // The name is the sender's net and node less the receiver's, as four hex digits each: 250 -
    // 250 gives 0000, and 3 - 107 = -104 gives FF98. TU is the weekday, 5 March 1996 being a
    // Tuesday, and the last digit counts the day's packings.
    return ReadFile("0000FF98.TU1");
  }

  // Quotes a path for the shell, so blanks in it do not split it. The text must hold no
  // apostrophe, which would end the quoting early.
  static std::string Quote(const std::string& text) { return "'" + text + "'"; }
};

TEST_F(FidoPeerTest, CrashmailTossesThePacket) {
  std::string crashmail = FindProgram("crashmail");
  if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
  std::string packet = MakePacket();
  ASSERT_FALSE(packet.empty());

  CrashmailToss toss = TossWithCrashmail(crashmail, dir_, packet, "2:250/107.0", "2:250/3.0");
  ASSERT_EQ(toss.status, 0) << toss.output;

  // Refused packets are renamed *.bad and logged with "!".
  const std::string& log = toss.log;
  EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
  EXPECT_TRUE(FindFiles("in/*").empty()) << log;
  EXPECT_TRUE(FindFiles("bad/*").empty()) << log;
  // One netmail and two echomail messages; a message lost on the way would lower the count without
  // any "!" line having to appear.
  EXPECT_NE(log.find("Imported messages:      3"), std::string::npos) << log;

  std::vector<std::string> netmail = FindFiles("netmail/*.msg");
  ASSERT_EQ(netmail.size(), 1u) << log;
  StoredMessage n = ReadStoredMessage(ReadFile("netmail/" + netmail[0]));
  EXPECT_EQ(n.from, "John Smith");
  EXPECT_EQ(n.to, "Jane Doe");
  EXPECT_EQ(n.subject, "Netmail subject");
  EXPECT_EQ(n.date, "05 Mar 96  14:07:09");
  // The stored header is checked for net and node only. The rest of 1:234/56.7 and 2:250/107.3
  // travels in the text: INTL carries the zones, TOPT the 7 and FMPT the 3.
  EXPECT_EQ(n.orig_net, 250);
  EXPECT_EQ(n.orig_node, 107);
  EXPECT_EQ(n.dest_net, 234);
  EXPECT_EQ(n.dest_node, 56);
  // Bit 0 is the private mark, set through kReplyPrivate; the mask leaves other attribute bits
  // free to vary.
  EXPECT_EQ(n.attribute & 0x0001, 0x0001);
  for (const std::string& part :
       {K + "FMPT 3\r", K + "TOPT 7\r", K + "INTL 1:234/56 2:250/107\r",
        K + "MSGID: 2:250/107.3 313c4a8d\r", K + "PID: VEMBA 1.60\r",
        K + "REPLY: 1:234/56.7 11112222\rHello Jane,\r\rSecond paragraph.\r",
        K + "via VEMBA 1.60 on Point 2:250/107.3"}) {
    EXPECT_EQ(Contains(n.text, part), part);
  }

  std::vector<std::string> chat = FindFiles("FIDOCHAT/*.msg");
  ASSERT_EQ(chat.size(), 1u) << log;
  StoredMessage e = ReadStoredMessage(ReadFile("FIDOCHAT/" + chat[0]));
  EXPECT_EQ(e.from, "Johnny B");
  EXPECT_EQ(e.to, "Everyone");
  EXPECT_EQ(e.subject, "Echo subject");
  EXPECT_EQ(e.date, "05 Mar 96  14:07:09");
  // The user's lines come back as "-+- fake tear" and " ! Origin: fake", while the writer's own
  // tear and origin lines keep their real form. The user's text ends lines with a bare CR, the
  // writer's trailer with CR LF.
  for (const std::string& part :
       {K + "MSGID: 2:250/107.3 313c4a8e\r", std::string("Hi all\r-+- fake tear\r ! Origin: fake\r"),
        std::string("... Sig line\r\n--- VEMBA 1.60\r\n"),
        std::string(" * Origin: Test Board (VEMB 2:250/107.3)\r\n"), std::string("SEEN-BY: "),
        K + "PATH: 250/3"}) {
    EXPECT_EQ(Contains(e.text, part), part);
  }
  EXPECT_EQ(e.text.find("AREA:"), std::string::npos);  // the area is the base

  std::vector<std::string> other = FindFiles("OTHERNET/*.msg");
  ASSERT_EQ(other.size(), 1u) << log;
  StoredMessage o = ReadStoredMessage(ReadFile("OTHERNET/" + other[0]));
  EXPECT_EQ(o.from, "John Smith");
  for (const std::string& part :
       {K + "MSGID: 2:251/10.3 313c4a8f\r", std::string("Sent from the other address\r"),
        std::string(" * Origin: Test Board (VEMB 2:251/10.3)\r\n")}) {
    EXPECT_EQ(Contains(o.text, part), part);
  }
}

// The three replies packed by a packer that fails, then a fourth: the
// packet of the second packing holds all four, and crashmail tosses them.
TEST_F(FidoPeerTest, CrashmailTossesAPacketThatTookInAFailedPackingsReplies) {
  std::string crashmail = FindProgram("crashmail");
  if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
  g_settings.packer = ExitWith() + " 3";
  // A failing packer does not make the packing itself fail: the run still ends with 0, and the
  // packet left behind as *.PKT is what shows it.
  ASSERT_EQ(RunCaught(PackFidoReplies), 0) << Output();
  ASSERT_EQ(FindFiles("*.PKT").size(), 1u) << Output();
  // The reply store has to be opened again after a packing before AddReply can put another reply
  // into it.
  OpenReplyFile();
  g_settings.packer = CopyPacker();
  ReplyRecord late = EchoReply(1, "Late Reader", "Written later");
  late.serial = "313c4a90";
  AddReply(late, {"After the failure"});
  ASSERT_EQ(RunCaught(PackFidoReplies), 0) << Output();
  // The failed run counts as the day's first, hence the 2.
  std::string packet = ReadFile("0000FF98.TU2");  // the day's second packing
  ASSERT_FALSE(packet.empty());
  // Once its messages are in the new archive the left packet must be gone, or a later packing
  // could take them in a second time.
  EXPECT_TRUE(FindFiles("*.PKT").empty());

  CrashmailToss toss = TossWithCrashmail(crashmail, dir_, packet, "2:250/107.0", "2:250/3.0");
  ASSERT_EQ(toss.status, 0) << toss.output;
  const std::string& log = toss.log;
  EXPECT_EQ(log.find("\n! "), std::string::npos) << log;
  EXPECT_NE(log.find("Imported messages:      4"), std::string::npos) << log;
  EXPECT_EQ(FindFiles("netmail/*.msg").size(), 1u) << log;
  EXPECT_EQ(FindFiles("OTHERNET/*.msg").size(), 1u) << log;
  std::vector<std::string> chat = FindFiles("FIDOCHAT/*.msg");
  ASSERT_EQ(chat.size(), 2u) << log;
  std::vector<std::string> subjects;
  for (const std::string& name : chat) subjects.push_back(ReadStoredMessage(ReadFile("FIDOCHAT/" + name)).subject);
  // Which of the two messages gets which file name is not part of the test, so the subjects are
  // sorted before they are compared.
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(subjects, (std::vector<std::string>{"Echo subject", "Written later"}));
}

// A line "SEEN-BY: 1/1" of the user's text: crashmail took it as routing
// data (node 1/1 would never have been sent the echo).  Defused, it stays
// text, and the SEEN-BY crashmail keeps holds only real addresses.
TEST_F(FidoPeerTest, CrashmailTakesNoSeenByFromTheText) {
  std::string crashmail = FindProgram("crashmail");
  if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
  // Drops the three replies SetUp stored, so the one message in FIDOCHAT is the one with the
  // routing line.
  WriteStore({});
  AddReply(EchoReply(1, "Everyone", "Routing"), {"Before", "SEEN-BY: 1/1", "After"});
  std::string packet = MakePacket();
  ASSERT_FALSE(packet.empty());

  CrashmailToss toss = TossWithCrashmail(crashmail, dir_, packet, "2:250/107.0", "2:250/3.0");
  ASSERT_EQ(toss.status, 0) << toss.output;
  EXPECT_EQ(toss.log.find("\n! "), std::string::npos) << toss.log;
  std::vector<std::string> chat = FindFiles("FIDOCHAT/*.msg");
  ASSERT_EQ(chat.size(), 1u) << toss.log;
  StoredMessage e = ReadStoredMessage(ReadFile("FIDOCHAT/" + chat[0]));
  EXPECT_NE(e.text.find("Before\r$EEN-BY: 1/1\rAfter\r"), std::string::npos) << e.text;
  // Every SEEN-BY line crashmail stored, with the addresses it names.
  std::string seen_by;
  for (size_t at = e.text.find("SEEN-BY"); at != std::string::npos;
       at = e.text.find("SEEN-BY", at + 1)) {
    // Only a SEEN-BY at the start of a line counts: at the start of the text, or after CR, LF or
    // 01h. One in the middle of a line is ordinary text.
    if (at > 0 && e.text[at - 1] != '\r' && e.text[at - 1] != '\n' && e.text[at - 1] != '\x01') {
      continue;
    }
    // If no line end follows, find_first_of gives npos and the huge length makes substr run to the
    // end of the text.
    seen_by += e.text.substr(at, e.text.find_first_of("\r\n", at) - at) + "\n";
  }
  // Without this check the next one would also pass when no SEEN-BY line was found at all.
  EXPECT_NE(seen_by.find("SEEN-BY: 250/"), std::string::npos) << e.text;
  EXPECT_EQ(seen_by.find(" 1/1"), std::string::npos) << seen_by;
}

// iftoss: $VEMBA_IFTOSS, the package's place, or PATH.
std::string FindIftoss() {
  // getenv gives null when the variable is unset, and a std::string must not be built from null. A
  // given path that does not exist or is not executable is passed over, and the search goes on.
  const char* given = getenv("VEMBA_IFTOSS");
  std::vector<std::string> candidates;
  if (given) candidates.push_back(given);
  candidates.push_back("/usr/lib/ifmail/iftoss");
  for (const std::string& path : candidates) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR)) return path;
  }
  return PackingTest::FindProgram("iftoss");
}

TEST_F(FidoPeerTest, IftossGatesThePacket) {
  std::string iftoss = FindIftoss();
  if (iftoss.empty()) {
    GTEST_SKIP() << "iftoss is not installed (apt-get download ifgate && dpkg-deb -x "
                    "ifgate_*.deb DIR; then VEMBA_IFTOSS=DIR/usr/lib/ifmail/iftoss)";
  }
  WriteFile("packet.pkt", MakePacket());
  const std::string d = dir_ + "/";
  // Mail and news are caught by two small scripts instead of an MTA and a
  // news server.
  WriteFile("sendmail.sh", "#!/bin/sh\ncat >> '" + d + "mail.out'\n");
  // Appending matters: the two articles are looked for in the same file, and with ">" a second run
  // of the script would wipe out what the first one caught.
  WriteFile("rnews.sh", "#!/bin/sh\ncat >> '" + d + "news.out'\n");
  ASSERT_EQ(chmod("sendmail.sh", 0755), 0);
  ASSERT_EQ(chmod("rnews.sh", 0755), 0);
  WriteFile("Areas", "FIDOCHAT fido.fidochat\nOTHERNET fido.othernet\n");
  ASSERT_EQ(mkdir("in", 0755), 0);
  ASSERT_EQ(mkdir("outb", 0755), 0);
  WriteFile("config", "address 2:250/107\noutbound " + d + "outb\ninbound " + d + "in\n"
                      "logfile " + d + "log\nerrfile " + d + "err\ndebugfile " + d + "debug\n"
                      "sendmail " + d + "sendmail.sh\nrnews " + d + "rnews.sh\n"
                      "areas " + d + "Areas\ndatabase " + d + "db\n");
  // TZ=UTC fixes the zone, so the packet's 14:07:09 is expected as "14:07:09 +0000" on any
  // machine.
  std::string command = "TZ=UTC " + Quote(iftoss) + " -I " + Quote(d + "config") +
                        " -x 32 < packet.pkt > iftoss.out 2>&1";
  ASSERT_EQ(system(command.c_str()), 0) << ReadFile("iftoss.out");

  std::string log = ReadFile("log");
  EXPECT_NE(log.find("end 2 echomail, 1 netmail messages processed, rc=0"), std::string::npos)
      << log << ReadFile("err");
  // The header fields as iftoss decodes them.
  std::string debug = ReadFile("debug");
  // The month counts from 0, so March is 2. The sending node is 3, the point number of
  // 2:250/107.3, and the receiving node is 107, the same pair that gives the archive its name.
  for (const char* line :
       {"from node: 3\n", "to   node: 107\n", "year     : 1996\n", "month    : 2\n",
        "day      : 5\n", "rate     : 310\n", "ver      : 2\n", "from net : 250\n",
        "to   net : 250\n", "prodx    : 0x0245\n", "from zone: 2\n", "to   zone: 2\n"}) {
    EXPECT_EQ(Contains(debug, line), std::string(line));
  }
  EXPECT_EQ(debug.find("Bad date"), std::string::npos) << debug;

  std::string mail = ReadFile("mail.out");
  // Addresses turn into host names from the point upwards: 1:234/56.7 becomes p7.f56.n234.z1, and
  // the blank in a name becomes a dot.
  for (const char* line :
       {"To: Jane Doe <Jane.Doe@p7.f56.n234.z1.fidonet.org>\n",
        "From: John Smith <John.Smith@p3.f107.n250.z2.fidonet.org>\n",
        "Date: Tue, 05 Mar 1996 14:07:09 +0000\n", "Subject: Netmail subject\n",
        "X-FTN-FLAGS: PVT", "X-FTN-MSGID: 2:250/107.3 313c4a8d\n", "X-FTN-PID: VEMBA 1.60\n",
        "X-FTN-REPLY: 1:234/56.7 11112222\n", "X-FTN-via: VEMBA 1.60 on Point 2:250/107.3\n",
        "\nHello Jane,\n\nSecond paragraph.\n"}) {
    EXPECT_EQ(Contains(mail, line), std::string(line));
  }

  std::string news = ReadFile("news.out");
  // Both articles are searched as one text, so their order does not matter. The real tear and
  // origin lines have moved into X-FTN headers, while the altered imitations stay in the body; had
  // they not been altered, they could have been taken for the real ones.
  for (const char* line :
       {"Newsgroups: fido.fidochat\n", "X-Comment-To: Everyone\n",
        "From: Johnny B <Johnny.B@p3.f107.n250.z2.fidonet.org>\n", "Subject: Echo subject\n",
        "Date: Tue, 05 Mar 1996 14:07:09 +0000\n", "Organization: Test Board\n",
        "X-FTN-AREA: FIDOCHAT\n", "X-FTN-MSGID: 2:250/107.3 313c4a8e\n",
        "X-FTN-Tearline: VEMBA 1.60\n", "X-FTN-Origin: Test Board (VEMB 2:250/107.3)\n",
        "\nHi all\n-+- fake tear\n ! Origin: fake\n... Sig line\n",
        "Newsgroups: fido.othernet\n", "X-FTN-MSGID: 2:251/10.3 313c4a8f\n",
        "From: John Smith <John.Smith@p3.f10.n251.z2.fidonet.org>\n",
        "\nSent from the other address\n"}) {
    EXPECT_EQ(Contains(news, line), std::string(line));
  }
}

}  // namespace
