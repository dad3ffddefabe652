// Conference 6682 (1A1Ah) would read as the mail index's end mark and hide
// every later message: the converter gives it another area number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kob_format.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/load_packet.h"

namespace {

class EndMarkAreaTest : public ConverterTest {};

TEST_F(EndMarkAreaTest, ConferenceOfTheEndMarkNumberMovesAndKeepsItsMessages) {
  struct Case {
    const char* what;
    std::vector<QwkConference> conferences;
    int area;          // where conference 6682's messages go
    std::string note;  // "" when nothing moves
  };
  const Case cases[] = {
      {"its low 12 bits are free", {{"0", "Main"}, {"6682", "Sixty"}, {"7000", "Seven"}}, 2586,
       "Conference 6682 becomes area 2586: area number 6682 would end the mail index"},
      {"its low 12 bits are taken", {{"0", "Main"}, {"2586", "Other"}, {"6682", "Sixty"}}, 1,
       "Conference 6682 becomes area 1: area number 6682 would end the mail index"},
      {"the lowest free number", {{"0", "Main"}, {"1", "One"}, {"2", "Two"}, {"2586", "Other"}, {"6682", "Sixty"}},
       3, "Conference 6682 becomes area 3: area number 6682 would end the mail index"},
      // Not listed: its low 12 bits as for any such conference.
      {"not a conference of the control file", {{"0", "Main"}}, 2586, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console_.clear();
    ResetReaderState();
    WriteFile("CONTROL.DAT", ControlDat(QwkBoardLines{}, c.conferences));
    QwkMessage before, moved, after;
    moved.conference = 6682;
    moved.subject = "Moved";
    after.subject = "After";
    WriteFile("MESSAGES.DAT", MessagesDat({before, moved, after}));
    ASSERT_EQ(Run(), 0) << console_;
    if (c.note.empty()) {
      EXPECT_EQ(console_.find("Conference 6682"), std::string::npos);
    } else {
      EXPECT_NE(console_.find("User    :  JOHN SMITH\n" + c.note + "\n"), std::string::npos) << console_;
    }
    const std::string index = ReadFile("MAILQIDX.KOB");
    EXPECT_EQ(DecodeIndexRecord(index, kIndexRecordSize).area, c.area);
    const std::vector<AreaListEntry> areas = DecodeAreaList(ReadFile("AREASQ.KOB"));
    // Area 6682 is left unused in the area list, and the moved one is named.
    EXPECT_TRUE(areas.size() <= 6682 || areas[6682].tag.empty());
    if (!c.note.empty()) {
      ASSERT_GT(areas.size(), static_cast<size_t>(c.area));
      EXPECT_EQ(areas[c.area].name, "Sixty");
      EXPECT_NE(ReadFile("BATQMAIL.KOB").find("Group:  Sixty (" + std::to_string(c.area) + ")"),
                std::string::npos);
    }
    // The reader sees all three messages, the one after the moved one too,
    // and knows which area stands for the conference, so replies go there.
    ClearOutput();
    ASSERT_EQ(RunCaught([] { LoadPacketTables(); }), -1) << Output();
    EXPECT_EQ(g_index.count, 3);
    EXPECT_EQ(g_user.end_mark_area, c.note.empty() ? -1 : c.area);
    // Bytes 116 and 117 of the user file name that area, or stay padding.
    const std::string user = ReadFile("USERQ.KOB");
    ASSERT_EQ(user.size(), 128u);
    const std::string area_word{static_cast<char>(c.area & 0xFF), static_cast<char>(c.area >> 8)};
    EXPECT_EQ(user.substr(116, 2), c.note.empty() ? std::string("\x1A\x1A") : area_word);
  }
}

}  // namespace
