// The FidoNet packet writer: packet bytes, control lines, names, the end of
// a packing run and the failures that must not cost a reply.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <stdlib.h>
#include <time.h>

#include "platform/clock.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/packing/fido_message.h"
#include "reader/packing/fido_packet.h"
#include "reader/packing/packet_header.h"
#include "reader/packing/packet_names.h"
#include "reader/reader_state.h"
#include "tests/support/packing_fixture.h"

namespace {

// Kept as a separate string so that it is joined with +: written inside one literal, "\x01FMPT"
// would read the F as a further hex digit of the escape.
const std::string K = "\x01";  // the kludge mark

class FidoPacketTest : public PackingTest {
 protected:
  // Tests that loop over cases call TearDown() and SetUp() again for each one. mkdir fails when
  // the folder exists, so every round needs a directory without work and out in it. Settings that
  // a case changes must be set after this call, which assigns several of them itself.
  void SetUp() override {
    PackingTest::SetUp();
    ASSERT_EQ(mkdir("work", 0755), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
    g_settings.fast_drive = "work/";
    g_settings.pack_to = "out/";
    g_settings.packer = CopyPacker();
    g_origin_line = " * Origin: Test Board";
    ClearOutput();
    ClearScreen();
    // The bytes that clear the screen are recorded here instead of being spelled out, so expected
    // console output can start with cls_. The output is emptied before and after, which leaves
    // each test with a clean capture.
    cls_ = Output();
    ClearOutput();
  }

  // Packs and returns the packet as the copying packer left it in the
  // archive; the program must end with exit code 0.
  std::string Pack(const std::string& archive = "out/0000FF98.TU1") {
    // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest work only in functions that
    // return void. A failed run therefore goes on to read the archive.
    EXPECT_EQ(RunCaught(PackFidoReplies), 0) << Output();
    return ReadFile(archive);
  }
  // The text of the only message of the packet.
  std::string PackOneText() {
    ParsedPacket packet = ParsePacket(Pack());
    EXPECT_TRUE(packet.ended);
    EXPECT_EQ(packet.messages.size(), 1u);
    // The size check above does not stop the test, so an empty packet must give an empty text here
    // instead of an access past the end of the vector.
    return packet.messages.empty() ? "" : packet.messages[0].text;
  }

  // The 58-byte packet header for the fixture's point 2:250/107.3 at 14:07:09 on a day of March
  // 1996. The origin node word holds the point number 3, the destination node is 107 and both nets
  // are 250. Months count from 0, so March is 2. Only the day varies, for tests that pack on a
  // later date.
  static std::string Header(uint16_t day = 5) {
    return W(3) + W(107) + W(1996) + W(2) + W(day) + W(14) + W(7) + W(9) + W(310) + W(2) +
           W(250) + W(250) + "\x45\x02" + "        " + W(2) + W(2) + std::string(20, '\0');
  }

  std::string cls_;  // what ClearScreen writes
};

TEST_F(FidoPacketTest, NetmailToAPointInAnotherZone) {
  // Zone, net, node and point of the addressee, here 1:234/56.7. Zone and point both differ from
  // the plain case, which calls for INTL as well as TOPT.
  ReplyRecord reply = NetmailReply(1, 234, 56, 7);
  reply.flags |= kReplyPrivate | kReplyCrash;
  // These lines show what netmail leaves alone: text that looks like a tear line or an origin line
  // goes out unchanged, and so does a kludge of the user's own. The \x02 in front of the quote
  // header is dropped.
  std::string text = AddReply(reply, {"First line", "\x02" "In a message to you", "",
                                      "--- not a tear", " * Origin: not mine",
                                      K + "REPLY: 1:234/56.7 12345678"});

  // In netmail the origin node is the board's 107 and the point travels in FMPT; INTL names both
  // addresses without their points. The attribute 0x0083 has private (1) and crash (2) beside
  // 0x80. The MSGID serial is the stored time in Unix seconds: 05 Mar 96 14:07:09 is 826034829, or
  // 313c4a8d in hex.
  std::string expected =
      Header() + W(2) + W(107) + W(56) + W(250) + W(234) + W(0x0083) + W(0) +
      Z("05 Mar 96  14:07:09") + Z("Jane Doe") + Z("John Smith") + Z("Hello") +
      K + "FMPT 3\r" + K + "TOPT 7\r" + K + "INTL 1:234/56 2:250/107\r" +
      K + "MSGID: 2:250/107.3 313c4a8d\r" + K + "PID: VEMBA 1.60\r" + K + "TZUTC: 0000\r" +
      "First line\r" "In a message to you\r" "\r" "--- not a tear\r" " * Origin: not mine\r" +
      K + "REPLY: 1:234/56.7 12345678\r" + "\r\n" + K + "via VEMBA 1.60 on Point 2:250/107.3\r\n" +
      std::string(1, '\0') + W(0);
  EXPECT_EQ(Pack(), expected);

  // The whole console output is compared, so any added or missing line in the packing run shows up
  // here. The marks in brackets follow the reply's flags, and netmail shows the address in an
  // "At:" line.
  EXPECT_EQ(Output(), cls_ + "Packing messages\r\n\r\n"
                             "Packing message:   1   (Netmail) (Private) (Crash)\r\n"
                             "    To: Jane Doe\r\n"
                             "  Subj: Hello\r\n"
                             "    At: 1:234/56.7\r\n"
                             "\r\n"
                             "\r\nCompressing replies\r\n"
                             "Upload the file out/0000FF98.TU1 to the bulletin board.\r\n\r\n");
  // The store is consumed, the packet handed over, the counter saved.
  EXPECT_FALSE(FileExists(text));
  EXPECT_FALSE(FileExists(ReplyFileName()));
  EXPECT_FALSE(FileExists("work/050E0709.PKT"));
  // Year, month, day and the number of packings on that day, in this order.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D1996 3 5 1 \r\n");
}

TEST_F(FidoPacketTest, NetmailInTheOwnZoneToANodeHasOnlyFmpt) {
  // The addressee is in zone 2 like the sender, so INTL is left out, and point 0 means a node, so
  // TOPT is left out too. FMPT stays because the sender is point 3.
  AddReply(NetmailReply(2, 250, 99, 0), {"Hi"});
  std::string text = PackOneText();
  EXPECT_EQ(text, K + "FMPT 3\r" + K + "MSGID: 2:250/107.3 313c4a8d\r" + K +
                      "PID: VEMBA 1.60\r" + K + "TZUTC: 0000\r" + "Hi\r" + "\r\n" + K +
                      "via VEMBA 1.60 on Point 2:250/107.3\r\n");
}

// Every message names its time zone's offset from UTC at its stored time;
// with 8BIT its text's character set too.
TEST_F(FidoPacketTest, TimeZoneAndCharacterSetKludges) {
  // Offsets are in minutes and come out as hours and minutes: 330 gives 0530 and -570 gives -0930.
  // East of UTC carries no plus sign. PID stands in the netmail cases without USEPID being set,
  // while the echomail cases have none.
  const struct {
    bool eight_bit;
    int32_t offset;
    bool netmail;
    std::string kludges;  // after MSGID (and PID)
  } cases[] = {
      {false, 60, false, K + "TZUTC: 0100\r"},
      {true, -300, false, K + "CHRS: CP437 2\r" + K + "TZUTC: -0500\r"},
      {true, 330, true, K + "PID: VEMBA 1.60\r" + K + "CHRS: CP437 2\r" + K + "TZUTC: 0530\r"},
      {false, -570, true, K + "PID: VEMBA 1.60\r" + K + "TZUTC: -0930\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kludges);
    // The teardown comes first, so that the fixture made for the test itself is closed, and the
    // last SetUp() is matched by the TearDown() that GoogleTest calls at the end.
    TearDown();
    SetUp();
    g_settings.eight_bit = c.eight_bit;
    SetTestUtcOffset(c.offset);
    AddReply(c.netmail ? NetmailReply(2, 250, 99, 0) : EchoReply(1), {"Hi"});
    const std::string text = PackOneText();
    // The same serial is expected for every offset: the stored wall time goes into MSGID without
    // being shifted by the time zone.
    const std::string msgid = K + "MSGID: 2:250/107.3 313c4a8d\r";
    const size_t at = text.find(msgid);
    ASSERT_NE(at, std::string::npos) << text;
    // The three extra characters take in "Hi\r", which proves that the text follows directly and
    // that no further kludge stands in between.
    EXPECT_EQ(text.substr(at + msgid.size(), c.kludges.size() + 3), c.kludges + "Hi\r") << text;
  }
}

// The offset is the one of the message's stored date, which is read in the
// FidoNet form (two-digit years from 80 on in the 1900s).
TEST(TzutcTextTest, TakesTheZoneAtTheStoredDate) {
  const char* saved = getenv("TZ");
  // The zone is copied because the pointer from getenv may no longer hold the old value after
  // setenv. Below, saved serves only to tell an unset TZ from a set one.
  const std::string old = saved ? saved : "";
  UseRealClock();
  // Five hours behind UTC, with summer time from the second Sunday in March to the first Sunday in
  // November. January therefore gives -0500 and July -0400, whatever the season in which the test
  // is run.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  EXPECT_EQ(TzutcText("15 Jan 26  12:00:00"), "-0500");
  EXPECT_EQ(TzutcText("15 Jul 26  12:00:00"), "-0400");
  EXPECT_EQ(TzutcText("15 Jul 96  12:00:00"), "-0400");
  // TZ belongs to the whole process, so it is put back, or removed if it was not set, and tzset
  // makes the C library read it again for the tests that follow.
  if (saved) setenv("TZ", old.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(FidoPacketTest, EchomailWithAkaSignatureAndLongOrigin) {
  // With USEPID the program name moves from the tear line into the PID kludge, and a bare "---" is
  // left as the tear line.
  g_settings.use_pid = true;
  g_settings.sign[2] = "My tagline";
  g_origin_line = " * Origin: " + std::string(59, 'o');  // 70 characters
  ReplyRecord reply = EchoReply(3);  // area 3 leaves from AKA 1, 2:251/10
  // In echomail the node field of a reply holds the number of the signature line, so 2 picks
  // sign[2].
  reply.node = 2;
  // Lines that a tosser could take for the trailer are altered: three dashes alone or before a
  // blank become "-+-", "=-=" becomes "=+=" and the origin mark turns into " ! Origin:". Two or
  // four dashes stay as they are. The line of 300 characters comes out with 255.
  AddReply(reply, {"Hello all", "--- dashes", "---", "----", "--", "=-", "=-= x",
                   " * Origin: fake", "\x02" "Quote header", std::string(300, 'x')});

  // The suffix " (VEMB 2:251/10.3)" has 18 characters: the origin is cut to 60.
  std::string origin = " * Origin: " + std::string(49, 'o') + " (VEMB 2:251/10.3)";
  ASSERT_EQ(origin.size(), 78u);
  // The AKA 2:251/10 shows in MSGID, in the origin line and in SEEN-BY, while the message header
  // and PATH keep the point's usual 250/3. In echomail the origin node word is the point number 3,
  // unlike netmail, which has 107 there.
  std::string expected =
      Header() + W(2) + W(3) + W(107) + W(250) + W(250) + W(0) + W(0) +
      Z("05 Mar 96  14:07:09") + Z("Jane Doe") + Z("John Smith") + Z("Hello") +
      "AREA:OTHERNET\r" + K + "MSGID: 2:251/10.3 313c4a8d\r" + K + "PID: VEMBA 1.60\r" + K +
      "TZUTC: 0000\r" + "Hello all\r" "-+- dashes\r" "-+-\r" "----\r" "--\r" "=-\r" "=+= x\r" " ! Origin: fake\r"
      "Quote header\r" + std::string(255, 'x') + "\r" +
      "... My tagline\r\n" "---\r\n" + origin + "\r\n" + "SEEN-BY: 251/10\r\n" + K +
      "PATH: 250/3\r\n" + std::string(1, '\0') + W(0);
  EXPECT_EQ(Pack(), expected);
  // An echomail reply is announced with its area instead of an address, and without flags nothing
  // in brackets follows the number.
  EXPECT_NE(Output().find("Packing message:   1  \r\n    To: Jane Doe\r\n  Subj: Hello\r\n"
                          "  Area: OTHERNET\r\n\r\n"),
            std::string::npos)
      << Output();
}

TEST_F(FidoPacketTest, AliasIsTheFromNameAndLeavesTheAttribute) {
  ReplyRecord reply = EchoReply(1);
  // The assignment replaces whatever flags the fixture gave the reply, so only these two are set.
  reply.flags = kReplyPrivate | kReplyAlias;
  AddReply(reply, {"Hi"});
  ParsedPacket packet = ParsePacket(Pack());
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_EQ(packet.messages[0].from, "Johnny B");
  // Just the private bit reaches the packet. The alias mark is a matter for the reader itself and
  // changes the from name, not the attribute.
  EXPECT_EQ(packet.messages[0].attribute, 0x0001);
  EXPECT_NE(Output().find("Packing message:   1   (Private) (Alias)\r\n"), std::string::npos);
}

TEST_F(FidoPacketTest, TrailerVariants) {
  // SEEN-BY names the board's node and PATH names the point, written as node 3 of net 250.
  const std::string tail_seen = "SEEN-BY: 250/107\r\n" + K + "PATH: 250/3\r\n";
  const std::string origin = " * Origin: Test Board (VEMB 2:250/107.3)\r\n";
  // The access values are 0x03 with bit 2 (0x07) or bit 5 (0x23) added. Bit 2 drops the origin
  // line, and together with USETAG a single tag line replaces the whole trailer, SEEN-BY and PATH
  // included. Bit 5 takes the origin from the ORIGIN setting in place of the packet's. Signature 0
  // adds no line, while number 4, whose text is empty, adds a lone line feed.
  struct Case {
    const char* name;
    bool pid, visible, tag;
    uint8_t access;
    int16_t signature;
    std::string own_origin, packet_origin, trailer;
  } cases[] = {
      {"plain", false, false, false, 0x03, 0, "", " * Origin: Test Board",
       "--- VEMBA 1.60\r\n" + origin + tail_seen},
      {"USEPID", true, false, false, 0x03, 0, "", " * Origin: Test Board",
       "---\r\n" + origin + tail_seen},
      {"VISIBLE", false, true, false, 0x03, 0, "", " * Origin: Test Board",
       "... VEMBA 1.60\r\n---\r\n" + origin + tail_seen},
      {"USETAG, bit 2", false, false, true, 0x07, 0, "", " * Origin: Test Board",
       " * VEMBA 1.60 *\r\n"},
      {"bit 2 without USETAG", false, false, false, 0x07, 0, "", " * Origin: Test Board",
       "--- VEMBA 1.60\r\n" + tail_seen},
      {"USETAG without bit 2", false, false, true, 0x03, 0, "", " * Origin: Test Board",
       "--- VEMBA 1.60\r\n" + origin + tail_seen},
      {"bit 5 takes ORIGIN", false, false, false, 0x23, 0, " * Origin: Own words",
       " * Origin: Test Board",
       "--- VEMBA 1.60\r\n * Origin: Own words (VEMB 2:250/107.3)\r\n" + tail_seen},
      {"no origin line", false, false, false, 0x03, 0, "", "",
       "--- VEMBA 1.60\r\n * Origin:  (VEMB 2:250/107.3)\r\n" + tail_seen},
      {"empty signature line", false, false, false, 0x03, 4, "", " * Origin: Test Board",
       "\n--- VEMBA 1.60\r\n" + origin + tail_seen},
      {"signature line", false, false, false, 0x03, 1, "", " * Origin: Test Board",
       "... Sig one\r\n--- VEMBA 1.60\r\n" + origin + tail_seen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    g_settings.use_pid = c.pid;
    g_settings.visible = c.visible;
    g_settings.use_tag = c.tag;
    g_settings.origin = c.own_origin;
    g_settings.sign[1] = "Sig one";
    // Set after SetUp(), which puts its own origin line there.
    g_origin_line = c.packet_origin;
    g_areas[1].access = c.access;
    ReplyRecord reply = EchoReply(1);
    reply.node = c.signature;
    // A reply with an empty text: the trailer then follows the kludges directly, and the whole
    // message can be compared without a body.
    AddReply(reply, {});
    std::string head = "AREA:FIDOCHAT\r" + K + "MSGID: 2:250/107.3 313c4a8d\r" +
                       (c.pid ? K + "PID: VEMBA 1.60\r" : "") + K + "TZUTC: 0000\r";
    EXPECT_EQ(PackOneText(), head + c.trailer);
  }
}

// A "SEEN-BY:" line of the user's text, in any case, would be read by a
// tosser as the list of nodes that have the echo: it goes out as
// "$EEN-BY:", in netmail too.  Lines that only look alike stay.
TEST_F(FidoPacketTest, SeenByLinesOfTheTextAreDefused) {
  // Only a line that starts with the word and its colon is changed, and only in its first letter,
  // so the case of the rest survives. A missing colon or a leading blank is enough to leave the
  // line alone.
  const std::vector<std::string> text = {"SEEN-BY: 1/1", "seen-by: 2/2", "SEEN-BY 3/3",
                                         " SEEN-BY: 4/4", "SEEN-BY:"};
  const std::string expected = "$EEN-BY: 1/1\r$een-by: 2/2\rSEEN-BY 3/3\r SEEN-BY: 4/4\r$EEN-BY:\r";
  AddReply(EchoReply(1), text);
  AddReply(NetmailReply(2, 250, 5, 0), text);
  ParsedPacket packet = ParsePacket(Pack());
  ASSERT_EQ(packet.messages.size(), 2u);
  for (const ParsedMessage& m : packet.messages) {
    // A search instead of a full comparison, since the echomail and the netmail message have
    // different kludges and trailers around the same text.
    EXPECT_NE(m.text.find(expected), std::string::npos) << m.text;
  }
}

// A reply marked for the alias, in a packet whose user has none, goes out
// under the user's name, and the console says what is sent.
TEST_F(FidoPacketTest, AliasMarkWithoutAnAliasIsSentAndShownUnderTheName) {
  // The alias goes away while the reply still carries its mark. The mark must then count for
  // nothing in both places: the from name and the "(Alias)" on the console.
  g_user.alias.clear();
  ReplyRecord reply = EchoReply(1);
  reply.flags = kReplyPrivate | kReplyAlias;
  AddReply(reply, {"Hi"});
  ParsedPacket packet = ParsePacket(Pack());
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_EQ(packet.messages[0].from, "John Smith");
  EXPECT_NE(Output().find("Packing message:   1   (Private)\r\n"), std::string::npos) << Output();
}

TEST_F(FidoPacketTest, SoftReturnsJoinParagraphs) {
  // With soft returns on, two lines are joined when the first ends in a blank and the next begins
  // with a character that is neither a blank nor the kludge mark. So "a ", "b ", "c" become "a b
  // c\r", while an empty or indented next line starts a new paragraph. The last line gets its
  // return even if it ends in a blank. With the setting off every line keeps its own.
  struct Case {
    bool soft;
    std::vector<std::string> lines;
    std::string body;
  } cases[] = {
      {true, {"Para one ", "continues here"}, "Para one continues here\r"},
      {true, {"a ", "b ", "c"}, "a b c\r"},
      {true, {"Para one ", " indented"}, "Para one \r indented\r"},
      {true, {"Para one ", ""}, "Para one \r\r"},
      {true, {"ends in a blank "}, "ends in a blank \r"},
      {true, {"", "x"}, "\rx\r"},
      // A kludge is never glued to a paragraph, nor a paragraph to it.
      {true, {"text ", K + "KLUDGE"}, "text \r" + K + "KLUDGE\r"},
      {true, {K + "KLUDGE ", "text"}, K + "KLUDGE \rtext\r"},
      {false, {"a ", "b", ""}, "a \rb\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    TearDown();
    SetUp();
    g_settings.soft_cr = c.soft;
    AddReply(EchoReply(1), c.lines);
    std::string head = "AREA:FIDOCHAT\r" + K + "MSGID: 2:250/107.3 313c4a8d\r" + K + "TZUTC: 0000\r";
    std::string text = PackOneText();
    // Checked with ASSERT because the body is cut out below by the length of this head; with
    // another head the cut would fall in the wrong place.
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    size_t tear = text.find("--- VEMBA 1.60\r\n");
    ASSERT_NE(tear, std::string::npos) << text;
    // What lies between the kludges and the tear line is the body, with every return in it.
    EXPECT_EQ(text.substr(head.size(), tear - head.size()), c.body);
  }
}

TEST_F(FidoPacketTest, SeveralRepliesAndOneWithoutText) {
  std::string first = AddReply(EchoReply(1, "Ann"), {"one"});
  // A record in the store whose text file does not exist. It is passed over without a word on the
  // console, and it must not stop the replies behind it.
  AddReplyWithoutText(EchoReply(1, "Gone"), "M052FA6B");
  std::string third = AddReply(NetmailReply(2, 250, 5, 0, "Bob"), {"three"});
  ParsedPacket packet = ParsePacket(Pack());
  EXPECT_TRUE(packet.ended);
  ASSERT_EQ(packet.messages.size(), 2u);
  EXPECT_EQ(packet.messages[0].to, "Ann");
  EXPECT_EQ(packet.messages[1].to, "Bob");
  EXPECT_EQ(Output().find("Gone"), std::string::npos);
  // The number shown is the reply's place in the store, so the skipped second one leaves a gap and
  // Bob's reply is 3.
  EXPECT_NE(Output().find("Packing message:   3   (Netmail)"), std::string::npos);
  EXPECT_FALSE(FileExists(first));
  EXPECT_FALSE(FileExists(third));
  EXPECT_FALSE(FileExists(ReplyFileName()));
}

TEST_F(FidoPacketTest, RepliesWithoutTextsStillMakeAPacket) {
  AddReplyWithoutText(EchoReply(1), "M012FA6B");
  AddReplyWithoutText(EchoReply(1), "M022FA6B");
  // The packet is then a header followed at once by the zero word that ends it. The run still
  // counts as a packing: it exits with 0, makes the archive and removes the store.
  EXPECT_EQ(Pack(), Header() + W(0));
  EXPECT_FALSE(FileExists(ReplyFileName()));
}

TEST_F(FidoPacketTest, NothingToPackLeavesEverythingAsItWas) {
  std::string store = ReadFile(ReplyFileName());
  // With an empty store the exit code 0 of a packing run does not appear; -1 is expected here.
  EXPECT_EQ(RunCaught(PackFidoReplies), -1);
  EXPECT_EQ(Output(), cls_ + "Packing messages\r\n\r\nNo messages to pack\r\n");
  // The message stays on the screen for about a second, measured by the sleep that the test clock
  // has recorded.
  EXPECT_GE(SleptMilliseconds(), 1000u);
  EXPECT_LT(SleptMilliseconds(), 1100u);
  EXPECT_EQ(ReadFile(ReplyFileName()), store);
  EXPECT_TRUE(FindFiles("work/*").empty());
  EXPECT_TRUE(FindFiles("out/*").empty());
  // No packing took place, so the daily counter must not be saved either.
  EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
}

TEST(PacketNamesTest, PacketFileNameFromTheClock) {
  ClockSnapshot clock;
  clock.day = 21;
  clock.hour = 10;
  clock.minute = 9;
  clock.second = 39;
  // Day, hour, minute and second as two hex digits each: 21 is 15, 10 is 0A, 9 is 09 and 39 is 27.
  EXPECT_EQ(PacketFileName(clock), "150A0927.PKT");
}

TEST_F(FidoPacketTest, DailyCounterInTheArchiveName) {
  // The extension is the weekday and the last hex digit of the day's count. The tenth packing
  // gives A, the sixteenth (hex 10) gives 0 and the seventeenth 1 again, while the state file
  // keeps the full number. A stored date that differs in day, month or year starts the count at 1,
  // as the case from 1995 shows.
  struct Case {
    uint16_t year, month, day, count;  // the stored counter
    int clock_day;                     // packing on this day of March 1996
    std::string archive, state;
  } cases[] = {
      {1996, 3, 6, 1, 6, "out/0000FF98.WE2", "D1996 3 6 2 \r\n"},
      {1996, 3, 5, 7, 6, "out/0000FF98.WE1", "D1996 3 6 1 \r\n"},
      {1996, 3, 6, 9, 6, "out/0000FF98.WEA", "D1996 3 6 10 \r\n"},
      {1996, 3, 6, 15, 6, "out/0000FF98.WE0", "D1996 3 6 16 \r\n"},
      {1996, 3, 6, 16, 6, "out/0000FF98.WE1", "D1996 3 6 17 \r\n"},
      {1995, 3, 9, 3, 9, "out/0000FF98.SA1", "D1996 3 9 1 \r\n"},  // a year ago
      {0, 0, 0, 0, 10, "out/0000FF98.SU1", "D1996 3 10 1 \r\n"},
      {1996, 3, 11, 2, 11, "out/0000FF98.MO3", "D1996 3 11 3 \r\n"},
      {1996, 3, 8, 2, 8, "out/0000FF98.FR3", "D1996 3 8 3 \r\n"},
      {1996, 3, 7, 2, 7, "out/0000FF98.TH3", "D1996 3 7 3 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    TearDown();
    SetUp();
    // The clock and the stored counter are set after SetUp() and before packing, because the name
    // depends on how the two dates compare.
    SetClock(1996, 3, c.clock_day, 14, 7, 9);
    g_state.counter_year = c.year;
    g_state.counter_month = c.month;
    g_state.counter_day = c.day;
    g_state.counter_count = c.count;
    AddReply(EchoReply(1), {"x"});
    ParsedPacket packet = ParsePacket(Pack(c.archive));
    EXPECT_EQ(packet.messages.size(), 1u);
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), c.state);
  }
}

TEST_F(FidoPacketTest, ArchiveNameOfOtherAddresses) {
  // (point net - board net) and (point - board node) in 16-bit hex.
  ShutReplyFile();
  // 251 - 250 gives 0001, and 0 - 5 wraps in 16 bits to FFFB. The fixture's usual FF98 comes about
  // in the same way: point 3 minus node 107 is -104.
  g_user.point_net = 251;
  g_user.net = 250;
  g_user.point = 0;
  g_user.node = 5;
  OpenReplyFile();
  AddReply(EchoReply(1), {"x"});
  EXPECT_EQ(RunCaught(PackFidoReplies), 0);
  EXPECT_TRUE(FileExists("out/0001FFFB.TU1")) << Output();
}

TEST_F(FidoPacketTest, PackerThatCannotStartKeepsThePacket) {
  // $1 stands for the archive and $2 for the packet. The path does not exist, so the program
  // cannot be started at all.
  g_settings.packer = "/nonexistent/PKZIP.EXE $1 $2";
  std::string text = AddReply(EchoReply(1), {"keep me"});
  EXPECT_EQ(RunCaught(PackFidoReplies), 0);
  EXPECT_NE(Output().find("\r\n\r\nCompressing replies\r\nDos error\r\n\r\n"
                                 "ERROR in packing messages.\r\n\r\n"
                                 "Your replies are in work/050E0709.PKT\r\n"
                                 "and are in a suitable format for uploading.\r\n"),
            std::string::npos)
      << Output();
  ParsedPacket packet = ParsePacket(ReadFile("work/050E0709.PKT"));
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_NE(packet.messages[0].text.find("keep me\r"), std::string::npos);
  // The text file is gone although compressing failed: the finished packet holds the reply from
  // then on, which is why the packet has to stay.
  EXPECT_FALSE(FileExists(text));
  EXPECT_EQ(Output().find("Upload the file"), std::string::npos);
}

TEST_F(FidoPacketTest, PackerThatLeavesNoArchiveKeepsThePacket) {
  // This program starts and ends with status 0 but writes nothing, so neither "Dos error" nor a
  // status line comes before the error message.
  g_settings.packer = FindProgram("true") + " $1 $2";
  AddReply(EchoReply(1), {"keep me"});
  EXPECT_EQ(RunCaught(PackFidoReplies), 0);
  EXPECT_NE(Output().find("Compressing replies\r\n\r\nERROR in packing messages.\r\n\r\n"
                          "Your replies are in work/050E0709.PKT\r\n"),
            std::string::npos)
      << Output();
  EXPECT_EQ(ParsePacket(ReadFile("work/050E0709.PKT")).messages.size(), 1u);
}

// Packing is done only when the packer started, ended with exit status 0
// and made or changed the archive.  The FidoNet archive name comes back
// every week, so an archive of that name may be there from before.
TEST_F(FidoPacketTest, PackingCountsOnlyWhenThePackerMadeOrChangedTheArchive) {
  // An archive that exists is not proof enough: the second case has an old one and status 0, the
  // third a new one and status 3, and both must be reported as errors. A status line is expected
  // only for a status other than 0.
  struct Case {
    const char* name;
    std::string packer;
    bool stale_archive;
    bool packed;
    std::string status_line;
  } cases[] = {
      {"exits 3, stale archive", ExitWith() + " 3", true, false,
       "The packer ended with exit status 3.\r\n"},
      {"exits 0, stale archive untouched", ExitWith() + " 0", true, false, ""},
      {"writes the archive, then exits 3", ExitWith() + " 3 $1", false, false,
       "The packer ended with exit status 3.\r\n"},
      {"replaces the stale archive", CopyPacker(), true, true, ""},
      {"makes the archive", CopyPacker(), false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    g_settings.packer = c.packer;
    if (c.stale_archive) WriteFile("out/0000FF98.TU1", "last week's archive");
    std::string text = AddReply(EchoReply(1), {"keep me"});
    EXPECT_EQ(RunCaught(PackFidoReplies), 0);
    // Holds for every case: the replies leave the store once the packet is written, whatever the
    // packer does afterwards.
    EXPECT_FALSE(FileExists(text));
    if (c.packed) {
      EXPECT_NE(Output().find("Upload the file out/0000FF98.TU1 to the bulletin board."),
                std::string::npos)
          << Output();
      EXPECT_FALSE(FileExists("work/050E0709.PKT"));
      EXPECT_EQ(ParsePacket(ReadFile("out/0000FF98.TU1")).messages.size(), 1u);
      continue;
    }
    EXPECT_NE(Output().find("Compressing replies\r\n" + c.status_line +
                            "\r\nERROR in packing messages.\r\n\r\n"
                            "Your replies are in work/050E0709.PKT\r\n"),
              std::string::npos)
        << Output();
    EXPECT_EQ(Output().find("Upload the file"), std::string::npos);
    ParsedPacket packet = ParsePacket(ReadFile("work/050E0709.PKT"));
    ASSERT_EQ(packet.messages.size(), 1u);
    EXPECT_NE(packet.messages[0].text.find("keep me\r"), std::string::npos);
  }
}

// A packing whose packer fails leaves its packet, the only copy of its
// replies.  The next packing takes them in and its packet takes the earlier
// one's name, so one upload holds every reply and no packet is left over:
// at the same second (the same name, once overwritten) or a day later.
TEST_F(FidoPacketTest, TheNextPackingTakesInTheRepliesAFailedOneLeft) {
  AddReply(EchoReply(1, "Ann"), {"first"});
  AddReply(EchoReply(1, "Bob"), {"second"});
  // The yardstick for the loop: both replies packed in a single run. The merged packets below must
  // match it byte for byte behind the header.
  const std::string all_at_once = Pack();
  ASSERT_EQ(ParsePacket(all_at_once).messages.size(), 2u);
  for (int days_later : {0, 1}) {
    SCOPED_TRACE(days_later);
    TearDown();
    SetUp();
    g_settings.packer = ExitWith() + " 3";
    AddReply(EchoReply(1, "Ann"), {"first"});
    EXPECT_EQ(RunCaught(PackFidoReplies), 0);
    ASSERT_NE(Output().find("Your replies are in work/050E0709.PKT\r\n"), std::string::npos) << Output();
    // The failed run has used up the store, so a new one is opened before Bob's reply can be
    // added.
    OpenReplyFile();
    SetClock(1996, 3, 5 + days_later, 14, 7, 9);
    ClearOutput();
    g_settings.packer = CopyPacker();
    AddReply(EchoReply(1, "Bob"), {"second"});
    // The failed packing has already counted as the first of its day, so the next on the same day
    // gets TU2. A day later the count starts again with WE1.
    const std::string packet = Pack(days_later == 0 ? "out/0000FF98.TU2" : "out/0000FF98.WE1");
    EXPECT_NE(Output().find("The replies left in work/050E0709.PKT by an earlier packing go in as well.\r\n"),
              std::string::npos)
        << Output();
    // The header carries the date of the second packing, not that of the packet taken in.
    EXPECT_EQ(packet.substr(0, kPacketHeaderSize), Header(static_cast<uint16_t>(5 + days_later)));
    // Equal even a day later, because the date and the MSGID of a message come from its stored
    // time and not from the clock at packing.
    EXPECT_EQ(packet.substr(kPacketHeaderSize), all_at_once.substr(kPacketHeaderSize));
    EXPECT_TRUE(FindFiles("work/*.PKT").empty());
  }
}

// Of the packets in the work folder only this point's own whole ones are
// taken in; a file in the way of the new packet's name that is none of
// them is kept under a name of its own, and another point's packet is left
// as it is.
TEST_F(FidoPacketTest, OnlyThisPointsWholePacketsAreTakenIn) {
  const std::string message = W(2) + W(3) + W(107) + W(250) + W(250) + W(0) + W(0) +
                              Z("05 Mar 96  14:07:09") + Z("Ann") + Z("John Smith") + Z("Hi") +
                              Z("AREA:FIDOCHAT\rtext\r");
  std::string other_point = Header();
  // The first byte belongs to the origin node word, which holds the point number: 9 in place of 3
  // makes it the packet of another point.
  other_point[0] = 9;
  // Thirty bytes are the seven words (14 bytes) and 16 of the 19 characters of the date, so the
  // message breaks off in the middle of a field and no end word follows.
  const std::string cut = Header() + message.substr(0, 30);
  WriteFile("work/050E0709.PKT", cut);
  WriteFile("work/01020304.PKT", other_point + message + W(0));
  // Bytes behind the end word also keep a packet from counting as whole. Its name is not wanted by
  // the new packet, so it stays where it is.
  WriteFile("work/01020305.PKT", Header() + message + W(0) + "trailing");
  AddReply(EchoReply(1, "Bob"), {"second"});
  ParsedPacket packet = ParsePacket(Pack());
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_EQ(packet.messages[0].to, "Bob");
  EXPECT_NE(Output().find("The earlier packet is kept as work/050E0709.P01\r\n"), std::string::npos) << Output();
  // The broken file held the very name the new packet needs. It is moved aside with its contents
  // unchanged, not overwritten.
  EXPECT_EQ(ReadFile("work/050E0709.P01"), cut);
  EXPECT_EQ(ReadFile("work/01020304.PKT"), other_point + message + W(0));
  EXPECT_EQ(ReadFile("work/01020305.PKT"), Header() + message + W(0) + "trailing");
  EXPECT_EQ(Output().find("by an earlier packing"), std::string::npos) << Output();
}

// Work and archive folders longer than the DOS limits are used whole: a
// cut PACKTO once made every packing fail and left a stray file.
TEST_F(FidoPacketTest, LongWorkAndArchiveFoldersAreUsedWhole) {
  std::string work = "work", out = "out";
  // mkdir makes one level at a time. Three levels of 60 characters bring the work path to 187
  // characters before its closing slash.
  for (int i = 0; i < 3; ++i) {
    work += "/" + std::string(60, 'w');
    out += "/" + std::string(60, 'o');
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
  }
  g_settings.fast_drive = work + "/";
  g_settings.pack_to = out + "/";
  AddReply(EchoReply(1), {"far away"});
  ParsedPacket packet = ParsePacket(Pack(out + "/0000FF98.TU1"));
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_NE(packet.messages[0].text.find("far away\r"), std::string::npos);
  EXPECT_NE(Output().find("Upload the file " + out + "/0000FF98.TU1 to the bulletin board."),
            std::string::npos)
      << Output();
  EXPECT_FALSE(FileExists(work + "/050E0709.PKT"));
}

TEST_F(FidoPacketTest, ZipAsPacker) {
  std::string zip = FindProgram("zip"), unzip = FindProgram("unzip");
  if (zip.empty() || unzip.empty()) GTEST_SKIP() << "zip or unzip is not installed";
  // -q keeps zip quiet. The archive name already has an extension, so zip does not add .zip to it.
  g_settings.packer = zip + " -q $1 $2";
  AddReply(EchoReply(1), {"zipped"});
  EXPECT_EQ(RunCaught(PackFidoReplies), 0);
  EXPECT_NE(Output().find("Upload the file out/0000FF98.TU1 to the bulletin board.\r\n\r\n"),
            std::string::npos)
      << Output();
  EXPECT_FALSE(FileExists("work/050E0709.PKT"));
  // zip stores the packet under the path it was given, so the member is named with its work
  // folder. -p writes the contents to standard output.
  std::string command = unzip + " -p out/0000FF98.TU1 work/050E0709.PKT > unpacked.pkt";
  ASSERT_EQ(system(command.c_str()), 0);
  ParsedPacket packet = ParsePacket(ReadFile("unpacked.pkt"));
  EXPECT_TRUE(packet.ended);
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_NE(packet.messages[0].text.find("zipped\r"), std::string::npos);
}

// Every failure while the packet is written leaves the store exactly as it
// was and no packet behind.
class FidoPacketFaultTest : public FidoPacketTest {
 protected:
  void StoreTwoReplies() {
    first_ = AddReply(EchoReply(1, "Ann"), {"one", std::string(250, 'a')});
    // 40 lines of 200 characters make 8000, so the packet is written in more than one piece and a
    // later write can fail as well.
    std::vector<std::string> long_text(40, std::string(200, 'b'));  // beyond one buffer
    second_ = AddReply(EchoReply(3, "Bob"), long_text);
    // The copies are taken after both replies are in, since the store must later be found in just
    // this state.
    store_ = ReadFile(ReplyFileName());
    first_text_ = ReadFile(first_);
    second_text_ = ReadFile(second_);
  }
  void ExpectStoreKept() {
    EXPECT_EQ(ReadFile(ReplyFileName()), store_);
    EXPECT_EQ(ReadFile(first_), first_text_);
    EXPECT_EQ(ReadFile(second_), second_text_);
    // Neither a finished packet nor the file it was being written to may be left over.
    EXPECT_TRUE(FindFiles("work/*").empty());
    EXPECT_TRUE(FindFiles("out/*").empty());
    EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
    EXPECT_NE(Output().find("Nothing was packed: your replies are still stored.\r\n"),
              std::string::npos)
        << Output();
  }
  std::string first_, second_, store_, first_text_, second_text_;
};

TEST_F(FidoPacketFaultTest, WriteFailureAtAnyPoint) {
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    TearDown();
    SetUp();
    StoreTwoReplies();
    // Set after the replies are stored; otherwise their own writes would be counted and the fault
    // would strike before packing. The code 101 comes back as the exit code of the program.
    InjectFault(FaultKind::kWrite, nth, 101);
    EXPECT_EQ(RunCaught(PackFidoReplies), 101);
    ExpectStoreKept();
  }
}

TEST_F(FidoPacketFaultTest, FullDisk) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  StoreTwoReplies();
  // The name the packet is written under leads to a device that is always
  // full.
  ASSERT_EQ(symlink("/dev/full", "work/VMBPACK.$$$"), 0);
  // Opening the device works and writing fails, so this takes the same way out as the injected
  // write fault. ExpectStoreKept() also requires that the link itself is gone from the work
  // folder.
  EXPECT_EQ(RunCaught(PackFidoReplies), 101);
  ExpectStoreKept();
}

TEST_F(FidoPacketFaultTest, PacketThatCannotBeCreated) {
  StoreTwoReplies();
  g_settings.fast_drive = "missing/";
  // Creating the file fails before anything is written, and the exit code is the DOS error 3, path
  // not found.
  EXPECT_EQ(RunCaught(PackFidoReplies), 3);
  ExpectStoreKept();
}

TEST_F(FidoPacketFaultTest, AkaIndexBeyondTheList) {
  StoreTwoReplies();
  // The first reply needs no AKA and packs well, so the failure comes with a message already in
  // the unfinished packet. Both replies must still be kept.
  g_akas.clear();  // area 3 of the second reply names AKA 1
  EXPECT_EQ(RunCaught(PackFidoReplies), 0);
  EXPECT_NE(Output().find("GETAKA error\r\nNothing was packed"), std::string::npos) << Output();
  ExpectStoreKept();
}

TEST_F(FidoPacketTest, StateThatCannotBeSavedNamesThePacket) {
  AddReply(EchoReply(1), {"safe"});
  InjectFault(FaultKind::kCreate, 2, 5);  // 1: the packet, 2: VMBSTATE.VMB
  // By now the packet is complete, so this failure differs from those above: the user is told
  // where the replies are instead of that nothing was packed, and the exit code is that of the
  // failed save.
  EXPECT_EQ(RunCaught(PackFidoReplies), 5);
  EXPECT_NE(Output().find("Your replies are in work/050E0709.PKT\r\n"), std::string::npos)
      << Output();
  ParsedPacket packet = ParsePacket(ReadFile("work/050E0709.PKT"));
  EXPECT_TRUE(packet.ended);
  ASSERT_EQ(packet.messages.size(), 1u);
  EXPECT_NE(packet.messages[0].text.find("safe\r"), std::string::npos);
}

}  // namespace
