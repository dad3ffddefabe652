// Searching the packet: where in a message a text counts as found (its
// fields, its visible text), the area searched, and a search taken in
// pieces giving what one taken at once gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kob_batch_header.h"
#include "common/kob_full_headers.h"
#include "reader/batch_view.h"
#include "reader/reader_state.h"
#include "reader/reading/message_search.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

namespace {

// Builds one message as it lies in the batch file: the formatted header, the body lines each ended
// by CR LF, then the separator line. Only the addressees, subject and body vary. The fixed area
// name and date serve as bait: cases look for "chat" and "mar 96" and must not find them.
std::string Message(const std::string& to, const std::string& from, const std::string& subject,
                    const std::vector<std::string>& body) {
  BatchHeader h;
  h.to = to;
  h.from = from;
  h.subject = subject;
  h.number = 12;
  h.date_text = "05 Mar 96 14:07:09  ";
  h.area_name = "Synchronet Chat";
  h.area_number = 4;
  std::string bytes = FormatBatchHeader(h) + "\r\n";
  for (const std::string& line : body) bytes += line + "\r\n";
  return bytes + "=-=-=-=-=-=-=\r\n";
}

// What a test compares after one search. On a miss the defaults stay, so field, line and match
// mean something only when hit is true. The match is a 0-based offset into line, not into the
// message.
struct Found {
  bool hit = false;
  HitField field = HitField::kText;
  std::string line;
  size_t match = 0;
};

Found Search(const std::string& bytes, const std::string& text, SearchPlace place, bool kludges = false,
             bool qwk = true) {
  SearchRequest request;
  request.text = text;
  request.place = place;
  request.kludges = kludges;
  request.qwk = qwk;
  SearchHit hit;
  Found found;
  // The pattern is folded from the same text the request carries, so the two can't disagree. The
  // whole byte string is handed over, including whatever follows the separator; stopping there is
  // left to SearchMessage, and the "zebra" case depends on that.
  found.hit = SearchMessage(request, PrepareFoldedPattern(text), bytes.data(), bytes.size(), hit);
  if (found.hit) {
    found.field = hit.field;
    found.line = hit.line;
    found.match = hit.match;
  }
  return found;
}

TEST(MessageSearchTest, TextCountsWhereTheReaderSeesIt) {
  // Longer than the 25 columns kept in the header. The cut leaves "About the Synchronet BBS ", so
  // "again" at offset 35 can come only from the "Subject: " line that opens the body, while
  // "synchronet" at offset 10 is in both.
  const std::string long_subject = "About the Synchronet BBS software, again";
  const std::string bytes =
      Message("All", "Deuce", long_subject.substr(0, 25),
              {"Subject: " + long_subject, "\x01MSGID: 1:103/705 synchronet", "SEEN-BY: synchronet",
               "I run SYNCHRONET here.", "Bye"}) +
      "junk after the separator: zebra\r\n";
  // The expected field, line and match are read only for cases with hit set; a miss fills them
  // with placeholders. In the text the "Subject: " line counts with its label, so "synchronet"
  // moves from offset 10 in the field to 9 + 10 = 19 in the line.
  struct Case {
    const char* what;
    std::string text;
    SearchPlace place;
    bool kludges;
    bool hit;
    HitField field;
    std::string line;
    size_t match;
  } cases[] = {
      {"a field", "deuce", SearchPlace::kHeaders, false, true, HitField::kFrom, "Deuce", 0},
      {"the full subject beyond its 25 columns", "again", SearchPlace::kHeaders, false, true,
       HitField::kSubject, long_subject, 35},
      {"the area's name is no field", "chat", SearchPlace::kHeaders, false, false, HitField::kText, "", 0},
      {"the area's name is no text", "chat", SearchPlace::kBoth, false, false, HitField::kText, "", 0},
      {"the date is no field", "mar 96", SearchPlace::kBoth, false, false, HitField::kText, "", 0},
      {"fields before text", "synchronet", SearchPlace::kBoth, false, true, HitField::kSubject,
       long_subject, 10},
      {"text from its first line on", "synchronet", SearchPlace::kText, false, true, HitField::kText,
       "Subject: " + long_subject, 19},
      {"text only", "here", SearchPlace::kText, false, true, HitField::kText, "I run SYNCHRONET here.", 17},
      {"headers only", "here", SearchPlace::kHeaders, false, false, HitField::kText, "", 0},
      {"a kludge with KLUDGES", "1:103/705", SearchPlace::kText, true, true, HitField::kText,
       "\x01MSGID: 1:103/705 synchronet", 8},
      {"a kludge without", "1:103/705", SearchPlace::kText, false, false, HitField::kText, "", 0},
      {"after the separator", "zebra", SearchPlace::kBoth, false, false, HitField::kText, "", 0},
      {"the separator itself", "=-=-=", SearchPlace::kBoth, false, false, HitField::kText, "", 0},
      {"the header's labels", "submitted", SearchPlace::kBoth, false, false, HitField::kText, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Found found = Search(bytes, c.text, c.place, c.kludges);

    ASSERT_EQ(found.hit, c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(static_cast<int>(found.field), static_cast<int>(c.field));
    EXPECT_EQ(found.line, c.line);
    EXPECT_EQ(found.match, c.match);
  }
  // Hidden control lines are passed over to the visible line after them.
  const Found after_kludges =
      Search(Message("All", "Deuce", "Hi", {"\x01PID: synchronet", "SEEN-BY: synchronet", "I run SYNCHRONET."}),
             "synchronet", SearchPlace::kText);
  EXPECT_EQ(after_kludges.line, "I run SYNCHRONET.");
  EXPECT_EQ(after_kludges.match, 6u);
}

// Each pair of bytes differs only in case: 0x90 with 0x82, 0xA5 with 0xA4, 0x80 with 0x87, 0x8E
// with 0x84. Folding joins the cases of a letter but does not strip its accent, so plain "cafe"
// must miss "Caf" followed by 0x82.
TEST(MessageSearchTest, AccentedLettersMatchTheirOtherCase) {
  // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
  // and the "a" of "a va" would become part of it. The "\x87" "A VA" below is split for the same
  // reason.
  const std::string bytes = Message("All", "Jos\x90 Mu\xA5oz", "Caf\x82", {"\x80" "a va, \x8E" "rger"});
  EXPECT_TRUE(Search(bytes, "jos\x82 mu\xA4oz", SearchPlace::kHeaders).hit);
  EXPECT_TRUE(Search(bytes, "CAF\x90", SearchPlace::kHeaders).hit);
  EXPECT_TRUE(Search(bytes, "\x87" "A VA", SearchPlace::kText).hit);
  EXPECT_TRUE(Search(bytes, "\x84RGER", SearchPlace::kText).hit);
  EXPECT_FALSE(Search(bytes, "cafe", SearchPlace::kBoth).hit);
}

// Five messages alternate between areas 1 and 2, with "modem" in a different place each time: the
// subject of 1, the text of 2, the sender of 4 and twice in the text of 5. Message 3 lacks it. The
// packet has to be written before its tables are loaded.
class PacketSearchTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    PacketBuilder p;
    p.Area(1, "Chat", "CHAT").Area(2, "Tech", "TECH");
    p.Message(1, 1).From("Ann").Subject("modem trouble").Body({"nothing here"});
    p.Message(2, 2).From("Bob").Subject("Re: printers").Body({"my MODEM died"});
    p.Message(3, 1).From("Cid").Subject("lunch").Body({"no"});
    p.Message(4, 2).From("Modem Man").Subject("hello").Body({"hi"});
    p.Message(5, 1).From("Dee").Subject("bye").Body({"modems, modems"});
    p.Write("");
    LoadPacketTables();
  }

  // Keeps the order of the hits and any repeats, so comparing the lists also proves that message
  // 5, which holds the word twice, gives a single hit.
  std::vector<uint32_t> Records(const PacketSearch& search) {
    std::vector<uint32_t> records;
    for (const SearchHit& hit : search.hits) records.push_back(hit.record);
    return records;
  }
};

TEST_F(PacketSearchTest, SearchesTheChosenAreaInReadingOrder) {
  BatchView view;
  OpenBatchView(view);
  struct Case {
    AreaSelector area;
    // Area 7 is not in the packet: the search must still report that it is done, with no hits,
    // rather than fail or fall back to all areas.
    SearchPlace place;
    std::vector<uint32_t> records;
  } cases[] = {{kAllAreas, SearchPlace::kBoth, {1, 2, 4, 5}},
               {kAllAreas, SearchPlace::kHeaders, {1, 4}},
               {kAllAreas, SearchPlace::kText, {2, 5}},
               {1, SearchPlace::kBoth, {1, 5}},
               {2, SearchPlace::kHeaders, {4}},
               {7, SearchPlace::kBoth, {}}};
  for (const Case& c : cases) {
    SearchRequest request;
    request.text = "Modem";
    request.area = c.area;
    request.place = c.place;
    PacketSearch search;
    StartSearch(search, request);
    // Both limits lie far above what five short messages need, so one call has to finish the
    // search; true means nothing is left to look at.
    EXPECT_TRUE(SearchOn(search, view, 100, 100000));
    EXPECT_EQ(Records(search), c.records) << c.area << " " << static_cast<int>(c.place);
  }
  CloseBatchView(view);
}

TEST_F(PacketSearchTest, ASearchTakenInPiecesFindsWhatOneTakenAtOnceFinds) {
  BatchView view;
  OpenBatchView(view);
  SearchRequest request;
  request.text = "modem";
  // Each search gathers its own hits, and both go through the same open view one after the other.
  // The second therefore must not depend on where the first left the view.
  PacketSearch at_once, in_pieces;
  StartSearch(at_once, request);
  SearchOn(at_once, view, 100, 100000);
  StartSearch(in_pieces, request);
  int pieces = 0;
  while (!SearchOn(in_pieces, view, in_pieces.hits.size() + 1, 1)) ++pieces;
  EXPECT_EQ(Records(in_pieces), Records(at_once));
  EXPECT_EQ(pieces, 4);  // one record a piece: the fifth ends it
  // An empty text finds nothing and is done at once.
  PacketSearch empty;
  StartSearch(empty, SearchRequest());
  EXPECT_TRUE(SearchOn(empty, view, 10, 10));
  EXPECT_TRUE(empty.hits.empty());
  CloseBatchView(view);
}

// A converted packet's full fields (QWKHDRQ.KOB, from the board's
// HEADERS.DAT: in no line of the message) are searched as its headers: the
// end of a long subject or sender is found in the headers and in both,
// never in the text, and the hit names the message by its full fields.
// Without the file, or with its fields damaged, the header lines' stand.
class FullFieldsSearchTest : public ReaderTest {};

// Both long fields are cut to 25 characters in the message itself, so "a zebra" and the sender's
// "past its field" exist only in the full-header file. Message 3 is the control: its subject holds
// "zebra" without the "a", and its text holds "past its field". Hence "zebra" in the headers gives
// 1 and 3, and "past its field" gives 2 alone in the headers but 2 and 3 in both.
TEST_F(FullFieldsSearchTest, TheEndOfALongFieldIsFound) {
  const std::string subject = "The subject that is long and ends in a zebra";
  const std::string sender = "A sender whose name goes on past its field";
  PacketBuilder p;
  p.ConverterUser("JANE DOE", "TESTBBS").Area(1, "Chat", "CHAT");
  p.Message(1, 1).From("Ann").Subject(subject.substr(0, 25)).Body({"nothing here"});
  p.Message(2, 1).From(sender.substr(0, 25)).Subject("Short").Body({"no"});
  p.Message(3, 1).From("Cid").Subject("zebra crossing").Body({"past its field"});
  p.Write("");
  LoadPacketTables();
  FullHeaderFields one, two;
  one.subject = subject;
  two.from = sender;
  // One record for each of the three messages, but full fields for the first two only; message 3
  // must still be found by its ordinary header lines.
  const std::string file = EncodeFullHeaderFile(std::vector<FullHeaderRecord>(3), {one, two});
  struct Case {
    std::string file;  // QWKHDRQ.KOB, "" for none
    std::string text;
    SearchPlace place;
    std::vector<uint32_t> records;
  } cases[] = {
      {file, "a zebra", SearchPlace::kHeaders, {1}},
      {file, "a zebra", SearchPlace::kBoth, {1}},
      {file, "a zebra", SearchPlace::kText, {}},
      {file, "zebra", SearchPlace::kHeaders, {1, 3}},
      {file, "past its field", SearchPlace::kHeaders, {2}},
      {file, "past its field", SearchPlace::kBoth, {2, 3}},
      {"", "a zebra", SearchPlace::kBoth, {}},
      {file.substr(0, 3 * kFullHeaderRecordSize + 10), "a zebra", SearchPlace::kBoth, {}},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(static_cast<int>(c.place)) + " " + std::to_string(c.file.size()));
    // The file of the case before must go first, or a case with no file would find the old one.
    // The tables were loaded before any such file existed, so each case opens the view anew once
    // the file is in place.
    DosDelete("QWKHDRQ.KOB");
    if (!c.file.empty()) WriteFile("QWKHDRQ.KOB", c.file);
    BatchView view;
    OpenBatchView(view);
    SearchRequest request;
    request.text = c.text;
    request.place = c.place;
    PacketSearch search;
    StartSearch(search, request);
    EXPECT_TRUE(SearchOn(search, view, 100, 100000));
    // The hits are read after the view is closed, so they have to hold their own text and not rely
    // on the view.
    CloseBatchView(view);
    std::vector<uint32_t> records;
    for (const SearchHit& hit : search.hits) records.push_back(hit.record);
    EXPECT_EQ(records, c.records);
    // Applies only to cases whose first hit is message 1. The hit must carry the whole subject
    // both as the matched line and as the message's subject, not the 25 characters of the header.
    if (!search.hits.empty() && search.hits[0].record == 1) {
      EXPECT_EQ(search.hits[0].field, HitField::kSubject);
      EXPECT_EQ(search.hits[0].line, subject);
      EXPECT_EQ(search.hits[0].subject, subject);
    }
    if (!search.hits.empty() && search.hits[0].record == 2) {
      EXPECT_EQ(search.hits[0].field, HitField::kFrom);
      EXPECT_EQ(search.hits[0].from, sender);
    }
  }
}

}  // namespace
