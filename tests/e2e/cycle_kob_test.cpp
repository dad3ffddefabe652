// The whole cycle of a FidoNet point, on the demo KOB packet of Harbour
// Light (2:250/107; the user Demo User at point 9, alias Harbour Ghost):
// in a terminal the user reads every message, replies to a netmail and to
// an echo message with quoting, forwards a message into the area carried
// under the zone 1 address, writes a new message and a netmail, shows one
// stored reply and deletes another, and packs with zip.  The archive is
// unzipped, and crashmail, a real tosser, tosses the packet: every message
// must arrive with its from, to, subject, area, kludges and text.
//
// The expectations follow the demo's messages (demo/make_demo_kob.cpp):
// 101 netmail from Mara Quinlan with FROM-ADDRESS 2:250/107, 201 in
// FIDOCHAT from Olga Ferreira, the area HAMRADIO under 1:100/5.
#include <set>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/e2e/cycle_e2e.h"

namespace {

const std::string kTzutc = "\x01TZUTC: 0000";

const std::string K = "\x01";
const std::string kOrigin =
    " * Origin: Harbour Light BBS, where the mail still comes in  (Max 2:250/107.9)";

// A row of the reply list.
std::string Row(int number, const std::string& marks, const std::string& to,
                const std::string& subject, const std::string& destination) {
  std::string n = std::to_string(number);
  return std::string(3 - n.size(), ' ') + n + "!" + marks + "!" + Field(to, 20) + "!" +
         Field(subject, 29) + "!" + Field(destination, 20);
}

// Lines ended by CR, as the packet writer ends text lines.
std::string CrLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r";
  return text;
}

// The serial of the message's MSGID line from `address`, "" when none.
std::string SerialAfter(const std::string& text, const std::string& address) {
  const std::string mark = K + "MSGID: " + address + " ";
  size_t at = text.find(mark);
  return at == std::string::npos ? "" : text.substr(at + mark.size(), 8);
}

// The stored message of `messages` with this subject and addressee.
const StoredMessage* Find(const std::vector<StoredMessage>& messages, const std::string& to,
                          const std::string& subject) {
  for (const StoredMessage& m : messages) {
    if (m.to == to && m.subject == subject) return &m;
  }
  return nullptr;
}

// An echo message as crashmail stores it: our text up to the origin (or
// the tear line), then the SEEN-BY and PATH lines, into which crashmail
// merges its own addresses (the LF bytes of our CR LF control lines stay in
// front of them).
void ExpectEchoText(const StoredMessage& m, const std::string& text_through_tear,
                    const std::string& seen_by, const std::string& path) {
  EXPECT_EQ(m.text,
            text_through_tear + "\n\nSEEN-BY: " + seen_by + "\r" + K + "PATH: " + path + "\r");
}

class KobCycleTest : public CycleTest {
 protected:
  // Runs one step of the cycle: a failure in it names the step, and one
  // that ends it ends the cycle.
  bool RunStep(const char* name, void (KobCycleTest::*step)()) {
    SCOPED_TRACE(name);
    (this->*step)();
    return !HasFatalFailure() && !IsSkipped();
  }

 public:
  void StartAtTheMenu();
  void ReadReplyAndForward();
  void WriteTwoMessagesAndANetmail();
  void ShowAndDeleteInTheReplyList();
  void PackAndUnzip();
  void Toss();
  void CheckTheNetmail();
  void CheckTheEchomail();

  std::string packet_;  // the packet out of the archive
  CrashmailToss toss_;
  std::set<std::string> serials_;  // stored within a second or two: still distinct
};

void KobCycleTest::StartAtTheMenu() {
  // The programs started here take the zone from TZ: UTC, so every message's
  // TZUTC kludge reads 0000 on any machine.
  setenv("TZ", "UTC0", 1);
  if (FindPeerProgram("zip").empty() || FindPeerProgram("unzip").empty()) {
    GTEST_SKIP() << "zip or unzip is not installed (apt-get install zip unzip): no cycle";
  }
  MakeDemo(VEMBA_DEMO_KOB_BIN);
  CycleSettings("SIGN\r\nSent from the demo\r\n\r\n");
  EditorScript({"line Thanks Mara, glad to be here.", "next",
                "line Good to know, thanks Olga.", "next",
                "line Hello everyone, I am the new point here.", "line --- not a tear line",
                "line Regards", "next",
                "line This one goes away.", "next",
                "line Hello Sam, this crosses a zone."});
  StartReaderHere();
  ASSERT_TRUE(Expect("Alias: Harbour Ghost"));
  ASSERT_TRUE(ToMenu());
}

// Reading every message in order, replying and forwarding on the way.
void KobCycleTest::ReadReplyAndForward() {
  size_t from = pty().Output().size();
  ASSERT_TRUE(Step("r", "[1/9]"));
  EXPECT_NE(Screen(from).find("Message #:  101"), std::string::npos) << Screen(from);
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("y", "Is this message private? "));
  ASSERT_TRUE(Step("y", "Set crash flag? "));
  ASSERT_TRUE(Step("n", "[1/9]"));
  ASSERT_TRUE(Step("n", "[2/9]"));
  from = pty().Output().size();
  ASSERT_TRUE(Step("n", "[3/9]"));
  EXPECT_NE(Screen(from).find("Message #:  201"), std::string::npos) << Screen(from);
  ASSERT_TRUE(Step("r", "Quote original message? (Y/G/N) "));
  ASSERT_TRUE(Step("g", "Use your alias? "));
  ASSERT_TRUE(Step("y", "Choose signature line [1-1] or none [0] : "));
  ASSERT_TRUE(Step("1", "[3/9]"));
  ASSERT_TRUE(Step("f", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("4\r", "Forward to: "));
  ASSERT_TRUE(Step("Tomas Reyes\r", "Edit forwarded message? "));
  ASSERT_TRUE(Step("n", "Choose signature line [1-1] or none [0] : "));
  ASSERT_TRUE(Step("0", "[3/9]"));
  for (int k = 4; k <= 9; ++k) {
    from = pty().Output().size();
    ASSERT_TRUE(Step("n", "[" + std::to_string(k) + "/9]"));
    EXPECT_NE(Screen(from).find("=-=-=-=-=-=-=\r\n"), std::string::npos) << Screen(from);
  }
  ASSERT_TRUE(Step("q", "(Q)uit"));
}

// Two new messages (the second to be deleted) and a netmail.
void KobCycleTest::WriteTwoMessagesAndANetmail() {
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("0\r", "To: "));
  ASSERT_TRUE(Step("All\r", "Subject: "));
  ASSERT_TRUE(Step("Hello from a new point\r", "Is this message private? "));
  ASSERT_TRUE(Step("n", "Choose signature line"));
  ASSERT_TRUE(Step("0", "(V)iew replies"));
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  ASSERT_TRUE(Step("3\r", "To: "));
  ASSERT_TRUE(Step("Nobody\r", "Subject: "));
  ASSERT_TRUE(Step("Delete me\r", "Choose signature line"));
  ASSERT_TRUE(Step("0", "(Q)uit"));
  ASSERT_TRUE(Step("n", "Enter Netmail message"));
  ASSERT_TRUE(Expect("To: "));
  ASSERT_TRUE(Step("Sam Sender\r", "Fidonet address (eg 2:250/107.3)"));
  ASSERT_TRUE(Step("1:234/56.7\r", "Subject: "));
  ASSERT_TRUE(Step("Zone one netmail\r", "Is this message private? "));
  ASSERT_TRUE(Step("y", "Set crash flag? "));
  ASSERT_TRUE(Step("y", "(Q)uit"));
}

// The reply list: every reply, one shown, one deleted.
void KobCycleTest::ShowAndDeleteInTheReplyList() {
  size_t from = pty().Output().size();
  ASSERT_TRUE(Step("v", "(E)dit (S)how (F)orward (D)elete (Q)uit : "));
  const std::vector<std::string> rows = {
      Row(1, "P ", "Mara Quinlan", "Re: Welcome, new point", "250/107"),
      Row(2, "A1", "Olga Ferreira", "Re: Holiday routing", "FIDOCHAT"),
      Row(3, "  ", "Tomas Reyes", "Holiday routing", "HAMRADIO"),
      Row(4, "  ", "All", "Hello from a new point", "LOCAL"),
      Row(5, "  ", "Nobody", "Delete me", "RETROPC"),
      Row(6, "PC", "Sam Sender", "Zone one netmail", "1:234/56.7"),
  };
  std::string list;
  for (const std::string& row : rows) list += row + "\r\n";
  EXPECT_NE(Screen(from).find(list), std::string::npos) << Screen(from);
  ASSERT_TRUE(Step("s", "Which message? "));
  from = pty().Output().size();
  ASSERT_TRUE(Step("1\r", "Press a key"));
  EXPECT_NE(Screen(from).find(Lines({"To: " + Field("Mara Quinlan", 36) + " At: 250/107",
                                     "Subject: Re: Welcome, new point", " Private",
                                     std::string(79, '='),
                                     "In a Matrix message of <20 Dec 26 10:15> you wrote:", "", "",
                                     " MQ> Hello and welcome to Harbour Light.", ""})),
            std::string::npos)
      << Screen(from);
  EXPECT_NE(Screen(from).find(Lines({" MQ> Mara", "", "Thanks Mara, glad to be here.",
                                     "-----------"}) + "Press a key"),
            std::string::npos)
      << Screen(from);
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  ASSERT_TRUE(Step("v", "(Q)uit : "));
  ASSERT_TRUE(Step("d", "Which message? "));
  ASSERT_TRUE(Step("5\r", "(P)ack the responses"));
  from = pty().Output().size();
  ASSERT_TRUE(Step("v", "(Q)uit : "));
  list.clear();
  for (size_t k : {0, 1, 2, 3}) list += rows[k] + "\r\n";
  list += Row(5, "PC", "Sam Sender", "Zone one netmail", "1:234/56.7") + "\r\n---+--+";
  EXPECT_NE(Screen(from).find(list), std::string::npos) << Screen(from);
  ASSERT_TRUE(Step("q", "(Q)uit"));
}

// Packing ends the program; the archive holds the one packet.
void KobCycleTest::PackAndUnzip() {
  const size_t from = pty().Output().size();
  ASSERT_TRUE(Step("p", " to the bulletin board."));
  EXPECT_EQ(pty().WaitExit(60000), 0);
  EXPECT_TRUE(SameTerminalMode(pty().ModeBefore(), pty().ModeNow()))
      << TerminalModeDifference(pty().ModeBefore(), pty().ModeNow());
  const std::string packing = Screen(from);
  for (const char* part : {"Packing message:   1   (Netmail) (Private)",
                           "Packing message:   2   (Alias)",
                           "Packing message:   5   (Netmail) (Private) (Crash)"}) {
    EXPECT_NE(packing.find(part), std::string::npos) << part << "\n" << packing;
  }

  // Point net 32767 minus net 250, point 9 minus node 107; the first
  // packet of the day.
  std::vector<std::string> archives = FindFiles("out/7F05FF9E.*");
  ASSERT_EQ(archives.size(), 1u) << packing;
  const std::string archive = "out/" + archives[0];
  EXPECT_EQ(archive.back(), '1');
  EXPECT_NE(packing.find("Upload the file " + archive + " to the bulletin board."),
            std::string::npos)
      << packing;
  EXPECT_TRUE(FindFiles("M0*.VMB").empty());  // the reply store is gone
  EXPECT_TRUE(FindFiles("work/*.PKT").empty());

  const std::string listing = ArchiveListing(archive);
  ASSERT_EQ(listing.size(), std::string("work/XXXXXXXX.PKT\n").size()) << listing;
  ASSERT_EQ(system(("unzip -q -o '" + archive + "' -d unpacked").c_str()), 0);
  packet_ = ReadFile("unpacked/" + listing.substr(0, listing.size() - 1));
  ASSERT_GT(packet_.size(), 58u);
}

void KobCycleTest::Toss() {
  const std::string crashmail = FindPeerProgram("crashmail");
  if (crashmail.empty()) {
    GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail): the packet was "
                    "packed but not tossed";
  }
  toss_ = TossWithCrashmail(crashmail, dir_ + "/toss", packet_, "2:250/107.0", "2:32767/9.0");
  ASSERT_EQ(toss_.status, 0) << toss_.output;
  EXPECT_EQ(toss_.log.find("\n! "), std::string::npos) << toss_.log;
  EXPECT_TRUE(FindFiles("toss/in/*").empty()) << toss_.log;
  EXPECT_TRUE(FindFiles("toss/bad/*").empty()) << toss_.log;
  EXPECT_NE(toss_.log.find("Imported messages:      5"), std::string::npos) << toss_.log;
  EXPECT_TRUE(FindFiles("toss/RETROPC/*").empty());  // the deleted reply
}

// Netmail: the quoted reply to the sysop and the message to zone 1.
void KobCycleTest::CheckTheNetmail() {
  std::vector<StoredMessage> netmail = StoredMessagesIn(dir_ + "/toss/netmail");
  ASSERT_EQ(netmail.size(), 2u) << toss_.log;
  const StoredMessage* reply = Find(netmail, "Mara Quinlan", "Re: Welcome, new point");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->from, "Demo User");
  EXPECT_TRUE(IsFidoDate(reply->date)) << reply->date;
  EXPECT_EQ(reply->orig_net, 250);
  EXPECT_EQ(reply->orig_node, 107);
  EXPECT_EQ(reply->dest_net, 250);
  EXPECT_EQ(reply->dest_node, 107);
  EXPECT_EQ(reply->attribute & 0x0003, 0x0001);  // private, no crash
  std::string serial = SerialAfter(reply->text, "2:250/107.9");
  serials_.insert(serial);
  EXPECT_TRUE(IsSerial(serial)) << reply->text;
  EXPECT_EQ(reply->text,
            CrLines({K + "FMPT 9", K + "MSGID: 2:250/107.9 " + serial, K + "PID: VEMBA 1.60", kTzutc,
                     K + "REPLY: 2:250/107 5a3c0001",
                     "In a Matrix message of <20 Dec 26 10:15> you wrote:", "", "",
                     " MQ> Hello and welcome to Harbour Light.", "",
                     " MQ> Your point address is 2:250/107.9.  Netmail to me is the quickest "
                     "way to",
                     " MQ> reach the sysop; echomail goes out under the address of each area.", "",
                     " MQ> Mara", "", "Thanks Mara, glad to be here."}) +
                "\r\n" + K + "via VEMBA 1.60 on Point 2:250/107.9\r\n\r");  // crashmail's CR

  const StoredMessage* zone1 = Find(netmail, "Sam Sender", "Zone one netmail");
  ASSERT_NE(zone1, nullptr);
  EXPECT_EQ(zone1->from, "Demo User");
  EXPECT_EQ(zone1->dest_net, 234);
  EXPECT_EQ(zone1->dest_node, 56);
  EXPECT_EQ(zone1->attribute & 0x0003, 0x0003);  // private and crash
  serial = SerialAfter(zone1->text, "2:250/107.9");
  serials_.insert(serial);
  EXPECT_TRUE(IsSerial(serial)) << zone1->text;
  EXPECT_EQ(zone1->text,
            CrLines({K + "FMPT 9", K + "TOPT 7", K + "INTL 1:234/56 2:250/107",
                     K + "MSGID: 2:250/107.9 " + serial, K + "PID: VEMBA 1.60", kTzutc,
                     "Hello Sam, this crosses a zone."}) +
                "\r\n" + K + "via VEMBA 1.60 on Point 2:250/107.9\r\n\r");
}

// Echomail: the reply under the alias with its signature, the forward
// under the zone 1 address (an area without origin lines), the new
// message in the local area.
void KobCycleTest::CheckTheEchomail() {
  std::string serial;
  std::vector<StoredMessage> chat = StoredMessagesIn(dir_ + "/toss/FIDOCHAT");
  ASSERT_EQ(chat.size(), 1u) << toss_.log;
  EXPECT_EQ(chat[0].from, "Harbour Ghost");
  EXPECT_EQ(chat[0].to, "Olga Ferreira");
  EXPECT_EQ(chat[0].subject, "Re: Holiday routing");
  EXPECT_TRUE(IsFidoDate(chat[0].date)) << chat[0].date;
  serial = SerialAfter(chat[0].text, "2:250/107.9");
  serials_.insert(serial);
  EXPECT_TRUE(IsSerial(serial)) << chat[0].text;
  ExpectEchoText(chat[0],
                 CrLines({K + "MSGID: 2:250/107.9 " + serial, kTzutc, K + "REPLY: 2:250/108 77aa0001",
                          "In a message to All <19 Dec 26 09:00> Olga Ferreira wrote:", "",
                          " OF> @MSGID: 2:250/108 77aa0001", " OF> @PID: Tosser 2.1",
                          " OF> Mail will be routed through 2:250/100",
                          " OF> while the hub is down for the holidays.",
                          " OF> Expect a day's delay.", "", " OF> -+- Tosser 2.1",
                          " OF> + Origin: Ferreira Point (2:250/108)",
                          " OF> $EEN-BY: 250/100 107 108 110", " OF> @PATH: 250/108", "",
                          "Good to know, thanks Olga."}) +
                     "... Sent from the demo\r\n--- VEMBA 1.60\r\n" + kOrigin + "\r\n",
                 "250/107 32767/9", "32767/9 250/107");

  std::vector<StoredMessage> radio = StoredMessagesIn(dir_ + "/toss/HAMRADIO");
  ASSERT_EQ(radio.size(), 1u) << toss_.log;
  EXPECT_EQ(radio[0].from, "Demo User");
  EXPECT_EQ(radio[0].to, "Tomas Reyes");
  EXPECT_EQ(radio[0].subject, "Holiday routing");
  serial = SerialAfter(radio[0].text, "1:100/5.9");
  serials_.insert(serial);
  EXPECT_TRUE(IsSerial(serial)) << radio[0].text;
  ExpectEchoText(radio[0],
                 CrLines({K + "MSGID: 1:100/5.9 " + serial, kTzutc, "* Forwarded message from FIDOCHAT",
                          "* From   : Olga Ferreira", "* To     : All",
                          "* Subject: Holiday routing", "* Date   : 19 Dec 26 09:00:00",
                          "* Message forwarded using VEMBA 1.60", "",
                          "Mail will be routed through 2:250/100 while the hub is down for the "
                          "holidays.",
                          "Expect a day's delay.", "", "-+- Tosser 2.1",
                          " + Origin: Ferreira Point (2:250/108)", "", ""}) +
                     "--- VEMBA 1.60\r\n",
                 "100/5 250/107 32767/9", "32767/9 250/107");

  std::vector<StoredMessage> local = StoredMessagesIn(dir_ + "/toss/LOCAL");
  ASSERT_EQ(local.size(), 1u) << toss_.log;
  EXPECT_EQ(local[0].from, "Demo User");
  EXPECT_EQ(local[0].to, "All");
  EXPECT_EQ(local[0].subject, "Hello from a new point");
  serial = SerialAfter(local[0].text, "2:250/107.9");
  serials_.insert(serial);
  EXPECT_TRUE(IsSerial(serial)) << local[0].text;
  ExpectEchoText(local[0],
                 CrLines({K + "MSGID: 2:250/107.9 " + serial, kTzutc,
                          "Hello everyone, I am the new point here.", "-+- not a tear line",
                          "Regards"}) +
                     "--- VEMBA 1.60\r\n" + kOrigin + "\r\n",
                 "250/107 32767/9", "32767/9 250/107");
  EXPECT_EQ(serials_.size(), 5u);
}

TEST_F(KobCycleTest, ReadReplyForwardWriteViewDeletePackAndToss) {
  RunStep("starting at the menu", &KobCycleTest::StartAtTheMenu) &&
      RunStep("reading, replying and forwarding", &KobCycleTest::ReadReplyAndForward) &&
      RunStep("two new messages and a netmail", &KobCycleTest::WriteTwoMessagesAndANetmail) &&
      RunStep("the reply list", &KobCycleTest::ShowAndDeleteInTheReplyList) &&
      RunStep("packing", &KobCycleTest::PackAndUnzip) &&
      RunStep("tossing with crashmail", &KobCycleTest::Toss) &&
      RunStep("the netmail tossed", &KobCycleTest::CheckTheNetmail) &&
      RunStep("the echomail tossed", &KobCycleTest::CheckTheEchomail);
}

}  // namespace
