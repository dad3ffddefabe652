// The reply list: its table and pages, and the Edit, Show, Forward and
// Delete commands.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/replies/edit_journal.h"
#include "reader/replies/reply_commands.h"
#include "reader/replies/reply_list.h"
#include "tests/support/packing_fixture.h"

namespace {

const std::string K = "\x01";

std::string Field(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::string Row(const std::string& number, const std::string& marks, const std::string& to,
                const std::string& subject, const std::string& area) {
  return std::string(3 - number.size(), ' ') + number + "!" + marks + "!" + Field(to, 20) + "!" +
         Field(subject, 29) + "!" + Field(area, 20) + "\r\n";
}

const std::string kTitle = Row("", "  ", "To", "Subject", "Area");
const std::string kRule = "---+--+" + std::string(20, '-') + "+" + std::string(29, '-') + "+" +
                          std::string(20, '-') + "\r\n";
const std::string kPrompt = "(E)dit (S)how (F)orward (D)elete (Q)uit : ";

class ReplyListTest : public PackingTest {
 protected:
  void SetUp() override {
    PackingTest::SetUp();
    ClearOutput();
    ClearScreen();
    cls_ = Output();
    ClearOutput();
  }

  // Runs the list; it must come back to the menu.
  void RunList(const std::string& keys) {
    Keys(keys);
    EXPECT_EQ(RunCaught(ShowReplyList), -1) << Output();
  }

  // What follows the first "Which message? " of the output.
  std::string AfterQuestion() {
    size_t at = Output().find("Which message? ");
    return at == std::string::npos ? "(no question)" : Output().substr(at + 15);
  }

  // Replies numbered "Reply 1" ... in area 1, without text files.
  std::vector<ReplyRecord> NumberedReplies(int count) {
    std::vector<ReplyRecord> records;
    for (int i = 1; i <= count; i++) {
      ReplyRecord reply = EchoReply(1, "Reply " + std::to_string(i));
      reply.text_stem = "M" + std::to_string(100 + i);
      records.push_back(reply);
    }
    return records;
  }

  std::string cls_;
};

TEST_F(ReplyListTest, RowsAndFlagMarks) {
  ReplyRecord a = EchoReply(1, "Abcdefghijklmnopqrstuvwxy", "Ten chars!");
  a.flags = kReplyPrivate | kReplyAlias;
  a.node = 3;
  ReplyRecord b = EchoReply(1, "Bob", std::string(35, 's'));
  b.flags = kReplyAlias;
  ReplyRecord c = NetmailReply(2, 250, 99, 0, "Carl");
  c.flags |= kReplyCrash | kReplyPrivate;
  ReplyRecord d = EchoReply(3, "Dora");
  d.destination = "A.VERY.LONG.AREA.TAG.NAME";
  WriteStore({a, b, c, d});
  RunList("Q");
  EXPECT_EQ(Output(), cls_ + kTitle + kRule +
                          Row("1", "a3", "Abcdefghijklmnopqrst", "Ten chars!", "FIDOCHAT") +
                          Row("2", "A ", "Bob", std::string(29, 's'), "FIDOCHAT") +
                          Row("3", "PC", "Carl", "Hello", "250/99") +
                          Row("4", "  ", "Dora", "Hello", "A.VERY.LONG.AREA.TAG") + kRule +
                          "\r\n" + kPrompt + "Q\r\n");
  EXPECT_EQ(Row("1", "a3", "x", "y", "z").size(), 78u + 2);
}

TEST_F(ReplyListTest, EmptyListAndWrongNumbers) {
  for (const char* answer : {"0", "1", "x", "", "-1"}) {
    SCOPED_TRACE(answer);
    ClearOutput();
    RunList(std::string("E") + answer + "\r");
    EXPECT_EQ(Output(), cls_ + kTitle + kRule + kRule + "\r\n" + kPrompt + "E\r\nWhich message? ");
  }
  EXPECT_FALSE(FileExists("EDIT.VMB"));
}

TEST_F(ReplyListTest, KeysOutsideTheCommandsAreIgnored) {
  WriteStore(NumberedReplies(1));
  // "Z", a lone digit and PgDn (0, then the scan code 51h = "Q") do nothing.
  RunList(std::string("Z5\0Qq", 5));
  EXPECT_EQ(Output().substr(Output().size() - kPrompt.size() - 3), kPrompt + "Q\r\n");
}

TEST_F(ReplyListTest, PagesShareOneRow) {
  WriteStore(NumberedReplies(40));
  RunList("++-++Q");
  // Pages as drawn: rows shown and the paging marks of the prompt.
  struct Page {
    int first, last;
    std::string marks;
  } pages[] = {{1, 17, "(+) "},      {17, 33, "(-) (+) "}, {33, 40, "(-) "},
               {17, 33, "(-) (+) "}, {33, 40, "(-) "},     {33, 40, "(-) "}};
  std::string expected;
  for (const Page& page : pages) {
    expected += cls_ + kTitle + kRule;
    for (int i = page.first; i <= page.last; i++) {
      expected += Row(std::to_string(i), "  ", "Reply " + std::to_string(i), "Hello", "FIDOCHAT");
    }
    expected += kRule + "\r\n" + page.marks + kPrompt;
  }
  std::string keys = "++-++Q";
  // Each page's prompt is followed by the key that left it.
  std::string with_keys;
  size_t at = 0;
  for (size_t k = 0; k < keys.size(); k++) {
    size_t end = expected.find(kPrompt, at) + kPrompt.size();
    with_keys += expected.substr(at, end - at) + keys[k] + "\r\n";
    at = end;
  }
  EXPECT_EQ(Output(), with_keys);
}

TEST_F(ReplyListTest, SmallScreenStillPages) {
  g_settings.screen = 3;
  WriteStore(NumberedReplies(3));
  RunList("++Q");
  std::string out = Output();
  EXPECT_NE(out.find(Row("1", "  ", "Reply 1", "Hello", "FIDOCHAT") +
                     Row("2", "  ", "Reply 2", "Hello", "FIDOCHAT") + kRule),
            std::string::npos);
  EXPECT_NE(out.find(kRule + Row("2", "  ", "Reply 2", "Hello", "FIDOCHAT") +
                     Row("3", "  ", "Reply 3", "Hello", "FIDOCHAT") + kRule + "\r\n(-) " +
                     kPrompt + "+\r\n"),
            std::string::npos)
      << out;
}

TEST_F(ReplyListTest, DeleteRenumbersTheReplies) {
  std::vector<std::string> texts;
  std::vector<ReplyRecord> before;
  for (int i = 1; i <= 5; i++) {
    texts.push_back(AddReply(EchoReply(1, "R" + std::to_string(i)), {"text"}));
  }
  before = StoredReplies();
  RunList("D2\r");
  std::vector<ReplyRecord> after = StoredReplies();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_TRUE(SameRecord(after[0], before[0]));
  EXPECT_TRUE(SameRecord(after[1], before[2]));
  EXPECT_TRUE(SameRecord(after[2], before[3]));
  EXPECT_TRUE(SameRecord(after[3], before[4]));
  EXPECT_FALSE(FileExists(texts[1]));
  EXPECT_TRUE(FileExists(texts[0]) && FileExists(texts[2]) && FileExists(texts[4]));
  EXPECT_FALSE(FileExists("MESSINDX.$$$"));
  EXPECT_EQ(ReplyCount(), 4);
}

TEST_F(ReplyListTest, OnlyThreeCharactersOfTheNumberCount) {
  WriteStore(NumberedReplies(130));
  RunList("S12345\rx");
  EXPECT_EQ(AfterQuestion().substr(0, cls_.size() + 13), cls_ + "To: Reply 123");
}

TEST_F(ReplyListTest, ShowSkipsKludgesAndStopsAtTheScreen) {
  g_settings.screen = 10;  // four text lines
  ReplyRecord echo = EchoReply(1);
  echo.flags = kReplyPrivate | kReplyAlias;
  AddReply(echo, {K + "REPLY: 2:250/107 1234abcd", "\x02" "In a message to you", K + "MSGID: x",
                  "one", "two", "three", "four"});
  ReplyRecord net = NetmailReply(1, 234, 56, 7, "Net Person", "About");
  net.flags |= kReplyCrash;
  AddReply(net, {"short"});
  struct Case {
    std::string keys, shown;
  } cases[] = {
      {"S1\rx", "To: " + Field("Jane Doe", 36) + " Area: FIDOCHAT\r\nSubject: Hello\r\n"
                " Private Alias\r\n" + std::string(79, '=') + "\r\n"
                "In a message to you\r\none\r\ntwo\r\nthree\r\n-----------\r\nPress a key"},
      {"S2\rx", "To: " + Field("Net Person", 36) + " At: 1:234/56.7\r\nSubject: About\r\n"
                " Crash\r\n" + std::string(79, '=') + "\r\nshort\r\n-----------\r\nPress a key"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    RunList(c.keys);
    EXPECT_EQ(AfterQuestion(), cls_ + c.shown);
  }
}

// Forward: the prepared message it writes (the editor does not start, so
// it stays to be read).
class ReplyForwardTest : public ReplyListTest {
 protected:
  void SetUp() override {
    ReplyListTest::SetUp();
    AddReply(EchoReply(1), {K + "REPLY: 2:250/107 1234abcd", "\x02" "In a message to you",
                            "Body line", ""});
    net_ = NetmailReply(1, 234, 56, 0, "Net Person", "About");
    AddReply(net_, {"Net body"});
    store_ = ReadFile(ReplyFileName());
  }
  std::string store_;
  ReplyRecord net_;
};

TEST_F(ReplyForwardTest, PreparedMessageOfAForward) {
  const std::string forwarded = "* Forwarded using VEMBA 1.60\r\n\r\n";
  const std::string body = "\x02" "In a message to you\r\nBody line\r\n\r\n";
  struct Case {
    const char* name;
    bool qwk;
    std::string keys, prepared;
  } cases[] = {
      {"to another name", false, "F1\r1\rBob\r",
       "To: Bob\r\nSubject: Hello\r\nArea: Fido Chat\r\n\r\n* Originally to: Jane Doe\r\n"
       "* Originally in: FIDOCHAT\r\n" + forwarded + body},
      {"to the same name", false, "F1\r0\r\r",
       "To: Jane Doe\r\nSubject: Hello\r\nArea: LOCAL\r\n\r\n* Originally in: FIDOCHAT\r\n" +
           forwarded + body},
      {"a netmail reply", false, "F2\r1\r\r",
       "To: Net Person\r\nSubject: About\r\nArea: Fido Chat\r\n\r\n* Originally in: NETMAIL\r\n" +
           forwarded + "Net body\r\n"},
      {"as netmail", false, "F1\r2\rBob\r1:234/56.7\r",
       "To: Bob\r\nSubject: Hello\r\nAt: 1:234/56.7\r\n\r\n* Originally to: Jane Doe\r\n"
       "* Originally in: FIDOCHAT\r\n" + forwarded + body},
      {"to NETMAIL of a QWK packet", true, "F1\r2\rBob\r",
       "To: Bob\r\nSubject: Hello\r\nArea: NETMAIL\r\n\r\n* Originally to: Jane Doe\r\n"
       "* Originally in: FIDOCHAT\r\n" + forwarded + body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearOutput();
    DosDelete("EDIT.VMB");
    g_user.qwk = c.qwk;
    RunList(c.keys);
    EXPECT_EQ(ReadFile("EDIT.VMB"), c.prepared);
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\nE\r\n");
    EXPECT_NE(Output().find("Dos error\r\n"), std::string::npos);
    EXPECT_EQ(ReadFile(ReplyFileName()), store_);
  }
  g_user.qwk = false;
  ClearOutput();
  RunList("F1\r2\rBob\r1:234/56.7\r");
  EXPECT_NE(Output().find("Forward to: Fidonet address (eg 2:250/107.3)\r\n: "),
            std::string::npos)
      << Output();
}

TEST_F(ReplyForwardTest, RefusedForwards) {
  struct Case {
    std::string keys, message;
  } cases[] = {
      {"F1\r9\r", "\r\nNot a valid area\r\n"},
      {"F1\r4\r", "\r\nRead only area\r\n"},
      {"F1\r2\rBob\r2:250\r", "Bad netmail address\r\n"},
      {"F1\r2\rBob\r2:250/x7\r", "Bad netmail address\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearOutput();
    ResetSleptMilliseconds();
    RunList(c.keys);
    const std::string& out = Output();
    ASSERT_GE(out.size(), c.message.size());
    EXPECT_EQ(out.substr(out.size() - c.message.size()), c.message);
    EXPECT_GE(SleptMilliseconds(), 1000u);
    EXPECT_LT(SleptMilliseconds(), 1100u);
    EXPECT_FALSE(FileExists("EDIT.VMB"));
  }
  ClearOutput();
  RunList("F1\rQ");  // the area chooser cancelled
  EXPECT_EQ(Output().find("Forward to: "), std::string::npos);
  EXPECT_EQ(ReadFile(ReplyFileName()), store_);
}

// A reply is forwarded by the rules of a message's forward: an area is
// there when it has a tag, whatever its name, and a Ctrl-Z (here in a
// damaged store's subject) is written as "#": it would end the prepared
// message when read back, and the import would refuse the header.
TEST_F(ReplyForwardTest, AForwardedReplyTakesTheRulesOfAForwardedMessage) {
  AreaEntry unnamed;
  unnamed.number = 5;
  unnamed.tag = "QUIET";
  unnamed.access = kAccessPrivate | kAccessPublic;
  g_areas.push_back(unnamed);
  g_settings.editor = FindProgram("true") + " $1";
  RunList("F1\r5\rBob\rN");
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 3u) << Output();
  EXPECT_EQ(replies[2].to, "Bob");
  EXPECT_EQ(replies[2].destination, "QUIET");
  EXPECT_EQ(replies[2].area, 5);

  AddReply(EchoReply(1, "Jane Doe", "Two\x1a" "parts"), {"Body line"});
  RunList("F4\r1\rBob\rN");
  replies = StoredReplies();
  ASSERT_EQ(replies.size(), 5u) << Output();
  EXPECT_EQ(replies[4].to, "Bob");
  EXPECT_EQ(replies[4].subject, "Two#parts");
  EXPECT_EQ(ReadFile(replies[4].text_stem + ".VMB"),
            "* Originally to: Jane Doe\r\n* Originally in: FIDOCHAT\r\n"
            "* Forwarded using VEMBA 1.60\r\n\r\nBody line\r\n");
}

// A QWK reply whose addressee is longer than the record holds is forwarded
// with that addressee whole: in the To line when none is typed, in the
// "Originally to" line when another one is; its text's line of the whole
// addressee is no text of the forward.
TEST_F(ReplyForwardTest, AReplyWithAWholeAddresseeIsForwardedWithItWhole) {
  g_user.qwk = true;
  const std::string address = "john.smith.longname@example-university.edu";
  AddReply(EchoReply(1, address.substr(0, 36)), {"\x03" + address, "Body line"});
  const std::string tail = "Subject: Hello\r\nArea: Fido Chat\r\n\r\n";
  const std::string block = "* Originally in: FIDOCHAT\r\n* Forwarded using VEMBA 1.60\r\n\r\nBody line\r\n";
  RunList("F3\r1\r\r");
  EXPECT_EQ(ReadFile("EDIT.VMB"), "To: " + address + "\r\n" + tail + block) << Output();
  DosDelete("EDIT.VMB");
  RunList("F3\r1\rBob\r");
  EXPECT_EQ(ReadFile("EDIT.VMB"), "To: Bob\r\n" + tail + "* Originally to: " + address + "\r\n" + block);
}

TEST_F(ReplyForwardTest, ForwardIsStoredAsANewReply) {
  g_settings.editor = FindProgram("true") + " $1";
  std::vector<ReplyRecord> before = StoredReplies();
  RunList("F2\r1\rBob\rN");
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 3u) << Output();
  EXPECT_TRUE(SameRecord(replies[0], before[0]));
  EXPECT_TRUE(SameRecord(replies[1], before[1]));
  EXPECT_EQ(replies[2].to, "Bob");
  EXPECT_EQ(replies[2].destination, "FIDOCHAT");
  EXPECT_EQ(ReadFile(replies[2].text_stem + ".VMB"),
            "* Originally to: Net Person\r\n* Originally in: NETMAIL\r\n"
            "* Forwarded using VEMBA 1.60\r\n\r\nNet body\r\n");
}

// The forward of a QWK reply whose addressee is longer than the record
// holds is stored with that addressee whole: the record keeps what it
// holds and the new reply's text begins with the whole addressee's line,
// once (the copied text of the reply does not bring its own).
TEST_F(ReplyForwardTest, AForwardStoredKeepsAWholeAddressee) {
  g_user.qwk = true;
  g_settings.editor = FindProgram("true") + " $1";
  const std::string address = "john.smith.longname@example-university.edu";
  AddReply(EchoReply(1, address.substr(0, 36)), {"\x03" + address, "Body line"});
  RunList("F3\r1\r\rN");
  std::vector<ReplyRecord> replies = StoredReplies();
  ASSERT_EQ(replies.size(), 4u) << Output();
  EXPECT_EQ(replies[3].to, address.substr(0, 36));
  EXPECT_EQ(ReadFile(replies[3].text_stem + ".VMB"),
            "\x03" + address + "\r\n* Originally in: FIDOCHAT\r\n* Forwarded using VEMBA 1.60\r\n\r\nBody line\r\n");
}

class ReplyEditTest : public ReplyListTest {
 protected:
  void SetUp() override {
    ReplyListTest::SetUp();
    AddReply(EchoReply(1, "First"), {"one"});
    ReplyRecord second = EchoReply(1, "Second", "Subject two");
    second.flags = kReplyPrivate;
    second.node = 2;
    text_ = AddReply(second, {K + "REPLY: 2:250/107 1234abcd", "\x02" "In a message", "two"});
    AddReply(NetmailReply(1, 234, 56, 0, "Third"), {"three"});
    store_ = ReadFile(ReplyFileName());
    text_bytes_ = ReadFile(text_);
  }
  std::string text_, store_, text_bytes_;
};

TEST_F(ReplyEditTest, EditorThatCannotStartPutsTheReplyBack) {
  ResetSleptMilliseconds();
  RunList("E2\r");
  // "Dos error" stays readable for the pause of the other one-line errors.
  EXPECT_GE(SleptMilliseconds(), 1000u);
  EXPECT_LT(SleptMilliseconds(), 1100u);
  EXPECT_EQ(ReadFile("EDIT.VMB"),
            "To: Second\r\nSubject: Subject two\r\nArea: Fido Chat\r\n\r\n" + K +
                "REPLY: 2:250/107 1234abcd\r\n\x02" "In a message\r\ntwo\r\n");
  EXPECT_NE(Output().find("Dos error\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(ReplyFileName()), store_);
  EXPECT_EQ(ReadFile(text_), text_bytes_);
  EXPECT_FALSE(FileExists("MESSEDIT.$$$"));
  EXPECT_FALSE(FileExists("MESSINDX.$$$"));
  // The next start must not import the prepared message a second time.
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
}

TEST_F(ReplyEditTest, EditedReplyComesBackAsTheLast) {
  g_settings.editor = FindProgram("true") + " $1";
  std::vector<ReplyRecord> before = StoredReplies();
  RunList("E2\rN");  // not private
  std::vector<ReplyRecord> after = StoredReplies();
  ASSERT_EQ(after.size(), 3u) << Output();
  EXPECT_TRUE(SameRecord(after[0], before[0]));
  EXPECT_TRUE(SameRecord(after[1], before[2]));
  EXPECT_EQ(after[2].to, "Second");
  EXPECT_EQ(after[2].subject, "Subject two");
  EXPECT_EQ(ReadFile(after[2].text_stem + ".VMB"),
            K + "REPLY: 2:250/107 1234abcd\r\n\x02" "In a message\r\ntwo\r\n");
  EXPECT_FALSE(FileExists("MESSEDIT.$$$"));
}

// Edit stores the reply anew: a QWK reply still names the message it
// answers to the board.
TEST_F(ReplyEditTest, EditOfAQwkReplyKeepsItsReference) {
  g_user.qwk = true;
  ReplyRecord reply = EchoReply(1, "Fourth");
  reply.date = "03-05-9614:07";
  reply.reference = 7703;
  AddReply(reply, {"four"});
  g_settings.editor = FindProgram("true") + " $1";
  RunList("E4\rN");  // not private
  std::vector<ReplyRecord> after = StoredReplies();
  ASSERT_EQ(after.size(), 4u) << Output();
  EXPECT_EQ(after[3].to, "Fourth");
  EXPECT_EQ(after[3].reference, 7703u);
}

// A QWK reply's addressee longer than the record holds, in its text's
// first line, goes whole into the prepared message's To line and not into
// its text; stored again, it stands whole in the first line once more.
TEST_F(ReplyEditTest, EditOfAQwkReplyKeepsItsWholeAddressee) {
  g_user.qwk = true;
  const std::string address = "john.smith.longname@example-university.edu";
  ReplyRecord reply = EchoReply(1, address.substr(0, 36));
  reply.date = "03-05-9614:07";
  AddReply(reply, {"\x03" + address, "four"});
  g_settings.editor = FindProgram("true") + " $1";
  RunList("E4\rN");  // not private
  std::vector<ReplyRecord> after = StoredReplies();
  ASSERT_EQ(after.size(), 4u) << Output();
  EXPECT_EQ(ReadFile("EDIT.VMB").substr(0, 4 + address.size() + 2), "To: " + address + "\r\n");
  EXPECT_EQ(ReadFile("EDIT.VMB").find('\x03'), std::string::npos);
  EXPECT_EQ(after[3].to, address.substr(0, 36));
  EXPECT_EQ(ReadFile(after[3].text_stem + ".VMB"), "\x03" + address + "\r\nfour\r\n");
}

TEST_F(ReplyEditTest, EditOfANetmailReply) {
  RunList("E3\r");
  EXPECT_EQ(ReadFile("EDIT.VMB"), "To: Third\r\nSubject: Hello\r\nAt: 1:234/56\r\n\r\nthree\r\n");
  EXPECT_EQ(ReadFile(ReplyFileName()), store_);
}

// Two areas of one name (conference names cut to 10 characters by the
// converter): Edit and Forward name the area so that the import finds
// that one, not the first of the name.
TEST_F(ReplyEditTest, EditAndForwardKeepAnAreaThatSharesItsName) {
  for (int16_t number : {int16_t{20}, int16_t{21}}) {
    AreaEntry area;
    area.number = number;
    area.name = area.tag = "DOVE-Net S";
    area.access = 0x03;
    g_areas.push_back(area);
  }
  AddReply(EchoReply(21, "Fourth"), {"four"});
  RunList("E4\r");
  EXPECT_EQ(ReadFile("EDIT.VMB"), "To: Fourth\r\nSubject: Hello\r\nArea: 21\r\n\r\nfour\r\n");
  RunList("F1\r21\rBob\r");
  EXPECT_EQ(ReadFile("EDIT.VMB").substr(0, 35), "To: Bob\r\nSubject: Hello\r\nArea: 21\r\n");
}

// The store outlives packets: an edited reply is named by its own area,
// found by its tag, whatever number that area has in today's packet (here
// area 3 is another area).
TEST_F(ReplyEditTest, EditNamesTheReplysOwnAreaByItsTag) {
  ReplyRecord moved = EchoReply(1, "Fourth");
  moved.area = moved.point = 3;
  AddReply(moved, {"four"});
  g_settings.editor = FindProgram("true") + " $1";
  RunList("E4\rN");
  EXPECT_EQ(ReadFile("EDIT.VMB"),
            "To: Fourth\r\nSubject: Hello\r\nArea: Fido Chat\r\n\r\nfour\r\n");
  std::vector<ReplyRecord> after = StoredReplies();
  ASSERT_EQ(after.size(), 4u) << Output();
  EXPECT_EQ(after[3].to, "Fourth");
  EXPECT_EQ(after[3].area, 1);
  EXPECT_EQ(after[3].destination, "FIDOCHAT");
}

// Only an import that stores the edited reply replaces it: a refusal for
// any reason puts it back as it was, record and text, and says so.
TEST_F(ReplyEditTest, RefusedEditPutsTheReplyBack) {
  struct Case {
    const char* name;
    std::string script;
    std::string number;
    std::string reason;
  } cases[] = {
      {"header line broken", "clear\nline To Second\n", "2", "Error in message format"},
      {"all text removed", "keep 4\n", "2", "No text in message"},
      {"area not in this packet", "", "4", "Unknown area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ReplyRecord gone = EchoReply(3, "Fourth");
    gone.destination = "OLDECHO";
    const std::string fourth = AddReply(gone, {"four"});
    const std::string text = c.number == "4" ? fourth : text_;
    const std::string store = ReadFile(ReplyFileName());
    const std::string bytes = ReadFile(text);
    WriteFile("EDITSCRIPT.TXT", c.script);
    g_settings.editor = std::string(VEMBA_TOOLS_DIR) + "/fake_editor $1";
    RunList("E" + c.number + "\r");
    if (c.number == "4") {
      EXPECT_NE(ReadFile("EDIT.VMB").find("\r\nArea: OLDECHO\r\n"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(ReplyFileName()), store);
    EXPECT_EQ(ReadFile(text), bytes);
    EXPECT_NE(Output().find("The reply was not changed: " + c.reason + "\r\n"), std::string::npos)
        << Output();
    EXPECT_FALSE(FileExists("MESSEDIT.$$$"));
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
  }
}

// An edit that the run could not finish (here the keys run out at the
// import's question, as when the reader is stopped there) is settled at
// the next start from the reply kept aside: a refused import puts the
// reply back there too.
TEST_F(ReplyEditTest, AnEditLeftToTheNextStartIsPutBackWhenRefused) {
  g_settings.editor = FindProgram("true") + " $1";
  Keys("E2\r");  // no key for "Is this message private? "
  EXPECT_EQ(RunCaught(ShowReplyList), 0);
  ASSERT_NE(Output().find("Is this message private? "), std::string::npos) << Output();
  ASSERT_NE(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
  ASSERT_NE(ReadFile(ReplyFileName()), store_);  // out of the store for now
  // The next start, under a packet without the reply's area.
  for (size_t i = 0; i < g_areas.size(); ++i) {
    if (g_areas[i].number == 1) g_areas.erase(g_areas.begin() + static_cast<long>(i));
  }
  ClearOutput();
  EXPECT_EQ(RunCaught(ImportPendingMessage), -1);
  EXPECT_NE(Output().find("The reply was not changed: Unknown area\r\n"), std::string::npos)
      << Output();
  EXPECT_EQ(ReadFile(ReplyFileName()), store_);
  EXPECT_EQ(ReadFile(text_), text_bytes_);
  EXPECT_FALSE(FileExists("MESSEDIT.$$$"));
  EXPECT_FALSE(FileExists("MESSEDIT.REC"));
}

TEST_F(ReplyEditTest, InsertReplyRestoresEveryPlace) {
  AddReply(EchoReply(3, "Fourth"), {"four"});
  std::string store = ReadFile(ReplyFileName());
  for (uint16_t n = 1; n <= 4; n++) {
    SCOPED_TRACE(n);
    ReplyRecord taken = ReadReply(n);
    RemoveReply(n);
    ASSERT_NE(ReadFile(ReplyFileName()), store);
    InsertReply(n, taken);
    EXPECT_EQ(ReadFile(ReplyFileName()), store);
  }
}

}  // namespace
