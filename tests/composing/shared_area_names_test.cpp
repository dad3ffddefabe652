// Areas that share a name: a converted QWK packet keeps 10 characters of
// each conference name, so a board's "DOVE-Net Synchronet ..." conferences
// all read "DOVE-Net S".  A reply, a new message or a forward written in
// one of them must be stored in that one, not in the first of that name.
#include "reader/composing/composing_context.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/forward.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/reply_quote.h"
#include "reader/packet_loading.h"
#include "tests/composing/composing_fixture.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"

namespace {

class SharedAreaNamesTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    packet_.ConverterUser("JANE DOE", "TESTBBS");
    packet_.Area(0, "Main Board", "Main Board");
    packet_.Area(4013, "DOVE-Net S", "DOVE-Net S").Area(4017, "DOVE-Net S", "DOVE-Net S");
    packet_.Message(1, 4017).To("JANE DOE").From("JOHN SMITH").Subject("C and CVS")
        .Date("05 Mar 96 14:07:00  ").Body({"Which compiler?"});
    packet_.Write("");
    LoadPacketTables();
    OpenReplyFile();
    UseFakeEditor({"save GIVEN.VMB", "line Answer"});
    ClearOutput();
  }

  std::string GivenAreaLine() { return CrLfLine(ReadFile("GIVEN.VMB"), 2); }
  static std::string CrLfLine(const std::string& text, size_t k) {
    size_t start = 0;
    for (size_t i = 0; i < k; ++i) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) - start);
  }

  PacketBuilder packet_;
};

TEST_F(SharedAreaNamesTest, TheAreaLineNamesAnAreaByWhatLeadsBackToIt) {
  struct Case {
    int16_t area;
    const char* text;
  } cases[] = {{0, "Main Board"}, {4013, "DOVE-Net S"}, {4017, "4017"}};
  for (const Case& c : cases) {
    EXPECT_EQ(AreaLineText(c.area), c.text) << c.area;
    EXPECT_EQ(FindArea(AreaLineText(c.area)), c.area) << c.area;
  }
  // A shared name with tags of their own: the tag.
  g_areas.clear();
  AddArea(7, "Shared", "ONE", 0x03);
  AddArea(8, "Shared", "TWO", 0x03);
  EXPECT_EQ(AreaLineText(7), "Shared");
  EXPECT_EQ(AreaLineText(8), "TWO");
}

TEST_F(SharedAreaNamesTest, AReplyStaysInTheAreaOfTheMessage) {
  Keys("NN");  // no quote, not private
  ReplyToMessage(CurrentComposingContext(), ReadIndexEntry(1));
  EXPECT_EQ(GivenAreaLine(), "Area: 4017");
  ASSERT_EQ(ReplyCount(), 1) << Output();
  EXPECT_EQ(Stored(1).area, 4017);
  EXPECT_EQ(Stored(1).point, 4017);
}

TEST_F(SharedAreaNamesTest, ANewMessageStaysInTheChosenArea) {
  Keys("All\rHello\rN");
  EnterMessage(CurrentComposingContext(), 4017);
  EXPECT_EQ(GivenAreaLine(), "Area: 4017");
  ASSERT_EQ(ReplyCount(), 1) << Output();
  EXPECT_EQ(Stored(1).area, 4017);
}

TEST_F(SharedAreaNamesTest, AForwardGoesToTheChosenArea) {
  Keys("Bob\rYN");  // addressee, edit it, not private
  ForwardMessage(CurrentComposingContext(), ReadIndexEntry(1), 4017);
  EXPECT_EQ(GivenAreaLine(), "Area: 4017");
  ASSERT_EQ(ReplyCount(), 1) << Output();
  EXPECT_EQ(Stored(1).area, 4017);
}

}  // namespace
