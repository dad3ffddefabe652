// The QWK reply writer: the message file block by block, its header fields
// and counts, the trailers, file names and the end of a packing run.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "reader/composing/reply_file.h"
#include "reader/console.h"
#include "reader/packing/qwk_reply.h"
#include "reader/reader_state.h"
#include "tests/support/packing_fixture.h"

namespace {

// Stores replies through the fixture, runs PackQwkReplies on them and compares the packed bytes
// with blocks built by hand. Blocks, HeaderBlock and Lines build the expected side; Pack runs the
// writer and reads the archive back. With the copying packer the archive is the message file
// itself, so block zero is at 0, the first header at 128 and its text at 256. Packing uses up the
// store, so tests that loop over cases call TearDown and SetUp themselves before each case. E3 is
// the byte that ends a text line in the message file, where the stored text has CR LF.
const char E3 = '\xE3';

// Text padded with blanks to whole 128-byte blocks.
std::string Blocks(const std::string& text) {
  // The size is rounded up to the next multiple of 128: 24 bytes give (24 + 127) / 128 * 128 =
  // 128, 128 bytes stay 128, and 129 become 256. Empty text stays empty and gives no block.
  std::string padded = text;
  padded.resize((text.size() + 127) / 128 * 128, ' ');
  return padded;
}

// Cuts as well as pads, so the result has exactly the given width and the fields after it keep
// their offsets.
std::string Field(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// A header block built field by field.
std::string HeaderBlock(char status, const std::string& number, const std::string& date_and_to,
                        const std::string& from, const std::string& subject,
                        const std::string& count, uint16_t conference,
                        const std::string& reference = "0") {
  // The widths add up to one block: 1 + 7 + 38 + 25 + 25 + 12 + 8 + 6 + 1 + 2 + 3 = 128. The 38
  // are 13 characters of date and time and 25 of the addressee. That puts the reference at 108,
  // the count at 116 and the two-byte conference number at 123, the offsets the tests below use.
  std::string block = std::string(1, status) + Field(number, 7) + Field(date_and_to, 38) +
                      Field(from, 25) + Field(subject, 25) + std::string(12, ' ') +
                      Field(reference, 8) + Field(count, 6) + "\xE1" + W(conference) + "   ";
  // A changed width is reported here, before it shows up as a puzzling mismatch in some test.
  EXPECT_EQ(block.size(), 128u);
  return block;
}

// The last line gets its E3h too, so two results can be joined without a separator.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + E3;
  return text;
}

// 24 bytes in the file: "---" and the 19 characters of the second line, each with its E3h (4 +
// 20). The block count test relies on this size.
const std::string kDefaultTrailer = Lines({"---", " * VEMBA QWK 1.60 *"});

// Sets up a QWK user of board MYBBS with one more area, 12 "Chat", a directory for the message
// file and one for the archive.
class QwkReplyTest : public PackingTest {
 protected:
  void SetUp() override {
    PackingTest::SetUp();
    // Both directories must be new, or the assertion stops the set-up. A test that calls SetUp
    // again therefore has to call TearDown first.
    ASSERT_EQ(mkdir("work", 0755), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
    g_user.qwk = true;
    g_user.bbs_id = "MYBBS";
    g_user.system_prefix = "VEMB ";
    AreaEntry chat;
    chat.number = 12;
    chat.name = "Chat";
    chat.tag = "Chat";
    chat.access = 0x03;
    g_areas.push_back(chat);
    // File names are put straight after these settings, as in work/MYBBS.MSG, so the slash at the
    // end is needed.
    g_settings.fast_drive = "work/";
    g_settings.pack_to = "out/";
    g_settings.packer = CopyPacker();
    ClearOutput();
    ClearScreen();
    // Keeps what clearing the screen prints, so that tests can compare the whole output without
    // spelling those bytes out. The output is emptied again, which leaves just the packing run for
    // the test to see.
    cls_ = Output();
    ClearOutput();
  }

  ReplyRecord QwkReply(const std::string& to = "Jane Doe", const std::string& subject = "Hello") {
    ReplyRecord reply = EchoReply(12, to, subject);
    // A fixed date makes the header predictable. Eight characters of date and five of time stand
    // together without a blank, as they do in the header block.
    reply.date = "03-05-9614:07";
    return reply;
  }

  // A board identifier that is changed for file names gives another archive name, which the caller
  // has to pass. The result 0 is expected even when the packer fails, so it does not prove that an
  // archive was made.
  std::string Pack(const std::string& archive = "out/MYBBS.REP") {
    EXPECT_EQ(RunCaught(PackQwkReplies), 0) << Output();
    return ReadFile(archive);
  }

  std::string cls_;
};

TEST_F(QwkReplyTest, MessageFileOfAPrivateReply) {
  // The reply's node 1 picks this signature line, which the writer puts after the text as "...
  // Sig".
  g_settings.sign[1] = "Sig";
  ReplyRecord reply = QwkReply();
  reply.flags = kReplyPrivate;
  reply.node = 1;
  // The 02h in front of the quote header is dropped. "----" becomes "-+--" and "=-= x" becomes
  // "=+= x", while "--" and the origin line pass unchanged.
  std::string text = AddReply(reply, {"Hello", "\x02" "Quote header", "----", " * Origin: here",
                                      "--", "=-= x"});
  // The seven lines take 57 bytes and the trailer 24. These 81 bytes fill one text block, so the
  // count is 2 with the header.
  std::string body = Lines({"Hello", "Quote header", "-+--", " * Origin: here", "--", "=+= x",
                            "... Sig"}) +
                     kDefaultTrailer;
  // The private flag shows as '*' in the status byte; the other tests here have a blank there.
  std::string expected = Blocks("MYBBS") +
                         HeaderBlock('*', "12", "03-05-9614:07Jane Doe", "John Smith", "Hello",
                                     "2", 12) +
                         Blocks(body);
  EXPECT_EQ(Pack(), expected);
  EXPECT_EQ(Output(), cls_ + "Packing messages\r\n\r\n"
                             "Packing message:   1 (Private)\r\n"
                             "    To: Jane Doe\r\n"
                             "  Subj: Hello\r\n"
                             "  Area: Chat (12)\r\n"
                             "\r\n"
                             "\r\nCompressing replies\r\n"
                             "Upload the file out/MYBBS.REP to the bulletin board.\r\n\r\n");
  // After a good run the reply's text, the store and the message file are gone, and the replies
  // are left in the archive alone.
  EXPECT_FALSE(FileExists(text));
  EXPECT_FALSE(FileExists(ReplyFileName()));
  EXPECT_FALSE(FileExists("work/MYBBS.MSG"));
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
}

// A reply to a board message names its board number, so the board threads
// it; one the board cannot know of (a damaged store's nine digits) gives 0.
TEST_F(QwkReplyTest, ReferenceFieldNamesTheAnsweredMessage) {
  // The field is eight characters wide. 99999999 just fills it; 100000000 needs nine and must
  // become 0, since cutting it to 10000000 would name some other message.
  const struct {
    uint32_t reference;
    const char* field;
  } cases[] = {{7703, "7703"}, {99999999, "99999999"}, {100000000, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    // Undoes the set-up the test framework or the previous case made. The framework's own TearDown
    // then closes the last case.
    TearDown();
    SetUp();
    ReplyRecord reply = QwkReply();
    reply.reference = c.reference;
    AddReply(reply, {"Hi"});
    const std::string packed = Pack();
    // substr throws when it starts beyond the end, so a file that is too short has to fail here
    // first.
    ASSERT_GE(packed.size(), 256u);
    EXPECT_EQ(packed.substr(128, 128),
              HeaderBlock(' ', "12", "03-05-9614:07Jane Doe", "John Smith", "Hello", "2", 12, c.field));
  }
}

// The area that stands for conference 6682 (whose number would end the
// mail index) sends its replies to conference 6682; other areas keep their
// number.
TEST_F(QwkReplyTest, TheAreaOfConference6682SendsToThatConference) {
  // The reply is always in area 12. Just the first case names that area, and then both the number
  // in characters and the two-byte conference field change; -1 and 7 match nothing here.
  const struct {
    int16_t end_mark_area;
    const char* number;
    uint16_t conference;
  } cases[] = {{12, "6682", 6682}, {-1, "12", 12}, {7, "12", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end_mark_area);
    TearDown();
    SetUp();
    g_user.end_mark_area = c.end_mark_area;
    AddReply(QwkReply(), {"Hi"});
    const std::string packed = Pack();
    ASSERT_GE(packed.size(), 256u);
    EXPECT_EQ(packed.substr(128, 128), HeaderBlock(' ', c.number, "03-05-9614:07Jane Doe", "John Smith",
                                                   "Hello", "2", c.conference));
  }
}

// The count includes the header but not block zero. 128 bytes give one text block and a count of
// 2; 129 give two and a count of 3.
TEST_F(QwkReplyTest, BlockCountFollowsTheTextLength) {
  // Text and trailer together: the line, its E3h and the 24-byte trailer.
  struct Case {
    size_t bytes;
    std::string count;
  } cases[] = {{100, "2"}, {128, "2"}, {129, "3"}, {256, "3"}, {257, "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TearDown();
    SetUp();
    // For 100 bytes in all the line has 100 - 1 - 24 = 75 characters.
    std::string line(c.bytes - 1 - kDefaultTrailer.size(), 'x');
    AddReply(QwkReply(), {line});
    std::string file = Pack();
    ASSERT_EQ(file.size() % 128, 0u);
    // The 1 is block zero: a count of 2 goes with a file of three blocks.
    EXPECT_EQ(file.size() / 128, 1 + std::stoul(c.count));
    EXPECT_EQ(file.substr(128 + 116, 6), Field(c.count, 6));
    EXPECT_EQ(file.substr(256), Blocks(line + E3 + kDefaultTrailer));
  }
}

TEST_F(QwkReplyTest, EmptyTextGivesTheTrailerBlock) {
  // No lines at all, so the trailer is the whole text and still takes a block.
  AddReply(QwkReply(), {});
  std::string file = Pack();
  EXPECT_EQ(file.substr(128), HeaderBlock(' ', "12", "03-05-9614:07Jane Doe", "John Smith",
                                          "Hello", "2", 12) +
                                  Blocks(kDefaultTrailer));
}

// The header fields hold 25 characters; a longer subject or addressee
// also goes whole into the text's first lines, as extended QWK has it.
TEST_F(QwkReplyTest, NameFieldsAndCapitals) {
  // 40 characters. The header takes the first 25, and the whole subject goes into the text.
  const std::string long_subject = "Favorite fast food items of the eighties";
  struct Case {
    bool caps;
    std::string to, subject, date_and_to, from, subject_field;
    std::vector<std::string> text;  // before the trailer
  } cases[] = {
      {false, std::string(30, 't'), "Subject", "03-05-9614:07" + std::string(25, 't'),
       "John Smith", "Subject", {"To: " + std::string(30, 't'), "x"}},
      {false, "Bob", "s", "03-05-9614:07Bob", "John Smith", "s", {"x"}},
      {true, "Jane Doe", "Mixed Case", "03-05-9614:07JANE DOE", "JOHN SMITH", "Mixed Case", {"x"}},
      {true, "Bartholomew Featherstonehaugh", long_subject, "03-05-9614:07BARTHOLOMEW FEATHERSTONEH",
       "JOHN SMITH", long_subject.substr(0, 25),
       {"Subject: " + long_subject, "To: BARTHOLOMEW FEATHERSTONEHAUGH", "x"}},
      {false, std::string(25, 'u'), std::string(25, 'v'), "03-05-9614:07" + std::string(25, 'u'),
       "John Smith", std::string(25, 'v'), {"x"}},
  };
  // 25 characters still fit and add no line; 30 do. When both are too long, "Subject:" comes
  // before "To:". Capitals apply to the names, in the extra "To:" line too, but not to the
  // subject. The longest text here is 50 + 34 + 2 + 24 = 110 bytes, so the count stays 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    TearDown();
    SetUp();
    g_settings.qwk_caps = c.caps;
    ReplyRecord reply = QwkReply(c.to, c.subject);
    reply.flags = kReplyAlias | kReplyCrash;  // no part in QWK replies
    AddReply(reply, {"x"});
    std::string file = Pack();
    EXPECT_EQ(file.substr(128, 128), HeaderBlock(' ', "12", c.date_and_to, c.from,
                                                 c.subject_field, "2", 12));
    EXPECT_EQ(file.substr(256), Blocks(Lines(c.text) + kDefaultTrailer));
    // The console shows the To as stored.
    EXPECT_NE(Output().find("    To: " + c.to + "\r\n"), std::string::npos);
  }
}

// An addressee longer than the reply record's 36 characters stands whole
// in the text's first line (03h): the extended "To: " line takes it whole,
// and the line itself is no text.
TEST_F(QwkReplyTest, AWholeAddresseeLineGivesTheExtendedToLine) {
  const std::string address = "john.smith.longname@example-university.edu.and.more";  // 51
  ReplyRecord reply = QwkReply(address.substr(0, 36), "Mail");
  AddReply(reply, {"\x03" + address, "Hello John."});
  const std::string file = Pack();
  EXPECT_EQ(file.substr(128, 128), HeaderBlock(' ', "12", "03-05-9614:07" + address.substr(0, 25), "John Smith",
                                               "Mail", "2", 12));
  EXPECT_EQ(file.substr(256), Blocks(Lines({"To: " + address, "Hello John."}) + kDefaultTrailer));
}

// The tear setting joins the last two trailer lines into one "--- VEMBA" line. The visible setting
// puts a "... VEMBA" line and a "---" in front of whichever ending applies.
TEST_F(QwkReplyTest, TrailerVariants) {
  struct Case {
    bool tear, visible;
    std::string trailer;
  } cases[] = {
      {false, false, Lines({"---", " * VEMBA QWK 1.60 *"})},
      {true, false, Lines({"--- VEMBA QWK 1.60"})},
      {false, true, Lines({"... VEMBA QWK 1.60", "---", "---", " * VEMBA QWK 1.60 *"})},
      {true, true, Lines({"... VEMBA QWK 1.60", "---", "--- VEMBA QWK 1.60"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trailer);
    TearDown();
    SetUp();
    g_settings.qwk_tear = c.tear;
    g_settings.visible = c.visible;
    g_settings.sign[3] = "";
    ReplyRecord reply = QwkReply();
    reply.node = 3;  // an empty signature line adds nothing
    AddReply(reply, {"x"});
    EXPECT_EQ(Pack().substr(256), Blocks(Lines({"x"}) + c.trailer));
  }
}

TEST_F(QwkReplyTest, SeveralRepliesEachWithItsCount) {
  AddReply(QwkReply("Ann"), std::vector<std::string>(3, std::string(100, 'a')));
  // A reply whose text file is missing is left out of the message file and not shown, but it keeps
  // its number: Bob is still message 3.
  AddReplyWithoutText(QwkReply("Gone"), "M052FA6B");
  ReplyRecord local = EchoReply(0, "Bob");
  local.date = "03-05-9614:07";
  AddReply(local, {"b"});
  std::string file = Pack();
  // Ann: 3 x 101 + 24 = 327 bytes, 3 text blocks.
  ASSERT_EQ(file.size(), 128u * (1 + 4 + 2));
  EXPECT_EQ(file.substr(128 + 116, 6), Field("4", 6));
  // Bob's header follows block zero and Ann's four blocks, at 5 * 128 = 640.
  EXPECT_EQ(file.substr(128 * 5, 128),
            HeaderBlock(' ', "0", "03-05-9614:07Bob", "John Smith", "Hello", "2", 0));
  EXPECT_EQ(Output().find("Gone"), std::string::npos);
  EXPECT_NE(Output().find("Packing message:   3\r\n"), std::string::npos);
}

// Letters, digits, '_' and a '-' after the first character stay; each other character becomes '_',
// so "../ETC" gives "___ETC" and no path. A '-' in front is replaced too, and an empty identifier
// gives "_", so there is always a name.
TEST_F(QwkReplyTest, BbsIdentifierIsMadeSafeForFileNames) {
  struct Case {
    std::string id, stem;
  } cases[] = {{"MYBBS", "MYBBS"},   {"MY BBS", "MY_BBS"}, {"../ETC", "___ETC"},
               {"-RF", "_RF"},       {"A;B|C$1", "A_B_C_1"}, {"", "_"}, {"X-1_y", "X-1_y"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TearDown();
    SetUp();
    g_user.bbs_id = c.id;
    // This packer writes its arguments, one to a line, into the file named by the first. The
    // "archive" therefore shows what was passed as $1 and $2.
    g_settings.packer = RecordArgs() + " $1 $2";
    AddReply(QwkReply(), {"x"});
    EXPECT_EQ(RunCaught(PackQwkReplies), 0);
    // The packer got the safe names; the board's own identifier stays in
    // block 0 of the message file, which the packer was handed.
    EXPECT_EQ(ReadFile("out/" + c.stem + ".REP"),
              "out/" + c.stem + ".REP\nwork/" + c.stem + ".MSG\n");
    EXPECT_NE(Output().find("Upload the file out/" + c.stem + ".REP to the bulletin board."),
              std::string::npos)
        << Output();
    EXPECT_TRUE(FindFiles("work/*").empty());
  }
}

TEST_F(QwkReplyTest, BlockZeroKeepsTheBoardsIdentifier) {
  g_user.bbs_id = "MY BBS";
  AddReply(QwkReply(), {"x"});
  EXPECT_EQ(Pack("out/MY_BBS.REP").substr(0, 128), Blocks("MY BBS"));
}

// An empty identifier still gives block 0 (all blanks): a board takes the
// first block for block 0 whatever it holds.
TEST_F(QwkReplyTest, EmptyIdentifierStillWritesBlockZero) {
  g_user.bbs_id = "";
  AddReply(QwkReply(), {"x"});
  std::string file = Pack("out/_.REP");
  // Block zero, the header and one text block.
  ASSERT_EQ(file.size(), 3u * 128);
  EXPECT_EQ(file.substr(0, 128), std::string(128, ' '));
  EXPECT_EQ(file.substr(128, 128), HeaderBlock(' ', "12", "03-05-9614:07Jane Doe", "John Smith",
                                               "Hello", "2", 12));
}

// Boards gate QWK replies into FidoNet, where a "SEEN-BY:" line is routing
// data.
TEST_F(QwkReplyTest, SeenByLinesOfTheTextAreDefused) {
  // The S turns into '$' in either case of letters, but just where the colon follows; the third
  // line has none and stays.
  AddReply(QwkReply(), {"SEEN-BY: 1/1", "seen-by: 2/2", "SEEN-BY 3/3"});
  std::string file = Pack();
  // 13 + 13 + 12 = 38 bytes, the three lines with their E3h.
  EXPECT_EQ(file.substr(256, 38), Lines({"$EEN-BY: 1/1", "$een-by: 2/2", "SEEN-BY 3/3"}));
}

// A reply archive from an earlier packing, not uploaded yet, holds replies
// whose store is gone; the packer would replace the message file inside
// it.  It is kept under the first free name before the new one is made.
TEST_F(QwkReplyTest, EarlierReplyArchiveIsKeptUnderAFreeName) {
  WriteFile("out/MYBBS.REP", "Monday's replies");
  // R01 is taken and must not be overwritten, so the earlier archive moves to R02.
  WriteFile("out/MYBBS.R01", "older still");
  AddReply(QwkReply(), {"Tuesday"});
  std::string file = Pack();
  EXPECT_EQ(ReadFile("out/MYBBS.R01"), "older still");
  EXPECT_EQ(ReadFile("out/MYBBS.R02"), "Monday's replies");
  EXPECT_EQ(file.substr(256, 8), "Tuesday" + std::string(1, E3));
  EXPECT_NE(Output().find("\r\n\r\nCompressing replies\r\n"
                                 "The earlier reply packet is kept as out/MYBBS.R02\r\n"
                                 "Upload the file out/MYBBS.REP to the bulletin board.\r\n"),
            std::string::npos)
      << Output();
}

// The repro: a packer that exits 3 and writes nothing, with an archive of
// the name already there.  Nothing counts as packed, and both the earlier
// archive and the new message file stay.
TEST_F(QwkReplyTest, FailingPackerWithAnEarlierArchiveKeepsBoth) {
  WriteFile("out/MYBBS.REP", "Monday's replies");
  g_settings.packer = ExitWith() + " 3";
  AddReply(QwkReply(), {"keep me"});
  // The run ends with 0 although the packer failed; the failure shows in the console text and the
  // files.
  EXPECT_EQ(RunCaught(PackQwkReplies), 0);
  // The earlier archive was renamed before the packer ran and is not renamed back.
  EXPECT_EQ(ReadFile("out/MYBBS.R01"), "Monday's replies");
  EXPECT_FALSE(FileExists("out/MYBBS.REP"));
  EXPECT_NE(Output().find("The packer ended with exit status 3.\r\n\r\n"
                          "ERROR in packing messages.\r\n\r\n"
                          "Your replies are in work/MYBBS.MSG\r\n"),
            std::string::npos)
      << Output();
  EXPECT_EQ(Output().find("Upload the file"), std::string::npos);
  EXPECT_EQ(ReadFile("work/MYBBS.MSG").substr(256, 8), "keep me" + std::string(1, E3));
}

// A packing whose packer fails leaves its message file, the only copy of
// its replies.  The next packing takes them in, so the one upload holds
// every reply: after two failures and a packing that works, the archive is
// what one packing of the three replies makes.
TEST_F(QwkReplyTest, TheNextPackingTakesInTheRepliesAFailedOneLeft) {
  const std::vector<std::pair<std::string, std::string>> replies = {
      {"Ann", "first"}, {"Bob", std::string(300, 'b')}, {"Cy", "third"}};
  for (const auto& reply : replies) AddReply(QwkReply(reply.first), {reply.second});
  const std::string all_at_once = Pack();
  ASSERT_EQ(all_at_once.size(), 9u * 128);  // block 0, then 2, 4 and 2 blocks
  TearDown();
  SetUp();
  const std::string taken_in = "The replies left in work/MYBBS.MSG by an earlier packing go in as well.\r\n";
  for (size_t k = 0; k < replies.size(); ++k) {
    SCOPED_TRACE(replies[k].first);
    if (k > 0) OpenReplyFile();
    ClearOutput();
    const bool last = k + 1 == replies.size();
    g_settings.packer = last ? CopyPacker() : ExitWith() + " 3";
    AddReply(QwkReply(replies[k].first), {replies[k].second});
    EXPECT_EQ(RunCaught(PackQwkReplies), 0);
    EXPECT_EQ(Output().find(taken_in) != std::string::npos, k > 0) << Output();
    if (!last) {
      EXPECT_NE(Output().find("ERROR in packing messages."), std::string::npos) << Output();
      EXPECT_EQ(ReadFile("work/MYBBS.MSG"), all_at_once.substr(0, k == 0 ? 3 * 128 : 7 * 128));
    }
  }
  EXPECT_EQ(ReadFile("out/MYBBS.REP"), all_at_once);
  EXPECT_FALSE(FileExists("work/MYBBS.MSG"));
}

// A file of the message file's name whose messages cannot be taken is kept
// under a name of its own, never overwritten.
TEST_F(QwkReplyTest, AMessageFileThatCannotBeTakenIsKeptAside) {
  const std::string block0 = Blocks("MYBBS");
  const std::string one_reply = HeaderBlock(' ', "12", "03-05-9614:07Jane Doe", "John Smith", "Hello",
                                            "2", 12) + Blocks("text");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not whole blocks", "not a message file"},
      {"another board's block 0", Blocks("OTHERBBS") + one_reply},
      {"a block count past the end", block0 + HeaderBlock(' ', "12", "", "", "", "9", 12)},
      {"a block count of nothing", block0 + HeaderBlock(' ', "12", "", "", "", "x", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    WriteFile("work/MYBBS.MSG", c.bytes);
    WriteFile("work/MYBBS.M01", "kept before");
    AddReply(QwkReply(), {"new"});
    const std::string archive = Pack();
    EXPECT_NE(Output().find("The earlier message file is kept as work/MYBBS.M02\r\n"), std::string::npos)
        << Output();
    EXPECT_EQ(ReadFile("work/MYBBS.M02"), c.bytes);
    EXPECT_EQ(ReadFile("work/MYBBS.M01"), "kept before");
    ASSERT_EQ(archive.size(), 3u * 128);
    EXPECT_EQ(archive.substr(256, 4), "new" + std::string(1, E3));
  }
}

// A read failure while the earlier messages are copied packs nothing: the
// replies stay stored and the earlier file stays as it was.
TEST_F(QwkReplyTest, AReadFailureOfTheEarlierFileKeepsEverything) {
  const std::string earlier = Blocks("MYBBS") +
                              HeaderBlock(' ', "12", "03-05-9614:07Ann", "John Smith", "Hello", "2", 12) +
                              Blocks("earlier");
  WriteFile("work/MYBBS.MSG", earlier);
  const std::string text = AddReply(QwkReply(), {"new"});
  const std::string store = ReadFile(ReplyFileName());
  InjectFault(FaultKind::kRead, 2, 100);  // the first read maps the file to check it
  EXPECT_EQ(RunCaught(PackQwkReplies), 100);
  EXPECT_EQ(ReadFile("work/MYBBS.MSG"), earlier);
  EXPECT_EQ(ReadFile(ReplyFileName()), store);
  EXPECT_TRUE(FileExists(text));
  EXPECT_FALSE(FileExists("work/VMBPACK.$$$"));
  EXPECT_NE(Output().find("Nothing was packed: your replies are still stored.\r\n"), std::string::npos);
}

TEST_F(QwkReplyTest, PackerThatCannotStartKeepsTheMessageFile) {
  g_settings.packer = "/nonexistent/PKZIP.EXE $1 $2";
  AddReply(QwkReply(), {"keep me"});
  EXPECT_EQ(RunCaught(PackQwkReplies), 0);
  EXPECT_NE(Output().find("\r\n\r\nCompressing replies\r\nDos error\r\n\r\n"
                                 "ERROR in packing messages.\r\n\r\n"
                                 "Your replies are in work/MYBBS.MSG\r\n"
                                 "but not in a suitable format for uploading.\r\n\r\n"
                                 "You need to put the reply file MYBBS.MSG\r\n"
                                 "into a compressed archive named MYBBS.REP\r\n"),
            std::string::npos)
      << Output();
  // The store is removed in this case as well, so the message file is the one place that still
  // holds the reply. Deleting it after a failed packer would lose the reply.
  std::string file = ReadFile("work/MYBBS.MSG");
  ASSERT_EQ(file.size(), 3u * 128);
  EXPECT_EQ(file.substr(256, 8), "keep me" + std::string(1, E3));
  EXPECT_FALSE(FileExists(ReplyFileName()));
}

TEST_F(QwkReplyTest, ZipAsPacker) {
  std::string zip = FindProgram("zip"), unzip = FindProgram("unzip");
  if (zip.empty() || unzip.empty()) GTEST_SKIP() << "zip or unzip is not installed";
  // -j leaves out the directory, so the member is MYBBS.MSG and not work/MYBBS.MSG.
  g_settings.packer = zip + " -q -j $1 $2";
  AddReply(QwkReply(), {"zipped"});
  EXPECT_EQ(RunCaught(PackQwkReplies), 0);
  EXPECT_NE(Output().find("Upload the file out/MYBBS.REP to the bulletin board.\r\n\r\n"),
            std::string::npos);
  EXPECT_FALSE(FileExists("work/MYBBS.MSG"));
  // -p writes the member's bytes to standard output without any heading, which makes them
  // comparable.
  std::string command = unzip + " -p out/MYBBS.REP MYBBS.MSG > unpacked.msg";
  ASSERT_EQ(system(command.c_str()), 0);
  std::string file = ReadFile("unpacked.msg");
  ASSERT_EQ(file.size(), 3u * 128);
  EXPECT_EQ(file.substr(0, 128), Blocks("MYBBS"));
  EXPECT_EQ(file.substr(256, 7), "zipped" + std::string(1, E3));
}

TEST_F(QwkReplyTest, NothingToPack) {
  std::string store = ReadFile(ReplyFileName());
  // -1 tells this early return from a packing run, which ends with 0.
  EXPECT_EQ(RunCaught(PackQwkReplies), -1);
  EXPECT_EQ(Output(), cls_ + "Packing messages\r\n\r\nNo messages to pack\r\n");
  // One pause of a second, so that the message can be read; the upper limit would catch a second
  // pause.
  EXPECT_GE(SleptMilliseconds(), 1000u);
  EXPECT_LT(SleptMilliseconds(), 1100u);
  EXPECT_EQ(ReadFile(ReplyFileName()), store);
  EXPECT_TRUE(FindFiles("work/*").empty());
}

TEST_F(QwkReplyTest, WriteFailureKeepsEveryReply) {
  // Each reply's blocks go out in one write before its header is written
  // again with the count: four writes in all.
  for (int nth : {1, 2, 3, 4}) {
    SCOPED_TRACE(nth);
    TearDown();
    SetUp();
    // 200 characters make 201 + 24 = 225 bytes, so Ann's reply spans two text blocks and still
    // goes out in one write.
    std::string first = AddReply(QwkReply("Ann"), {std::string(200, 'a')});
    std::string second = AddReply(QwkReply("Bob"), {"b"});
    std::string store = ReadFile(ReplyFileName());
    std::string first_text = ReadFile(first);
    // Write 1 is Ann's blocks, 2 her header with the count, 3 and 4 the same for Bob. The error
    // code 101 must come back as the result of the run.
    InjectFault(FaultKind::kWrite, nth, 101);
    EXPECT_EQ(RunCaught(PackQwkReplies), 101);
    EXPECT_EQ(ReadFile(ReplyFileName()), store);
    // When write 4 fails Ann's reply is already complete in the message file, yet her text must
    // still exist. No text may be deleted before the last write has succeeded.
    EXPECT_EQ(ReadFile(first), first_text);
    EXPECT_TRUE(FileExists(second));
    // The half-written message file is removed, and the packer is not started.
    EXPECT_TRUE(FindFiles("work/*").empty());
    EXPECT_TRUE(FindFiles("out/*").empty());
    EXPECT_NE(Output().find("Nothing was packed: your replies are still stored.\r\n"),
              std::string::npos);
  }
}

}  // namespace
