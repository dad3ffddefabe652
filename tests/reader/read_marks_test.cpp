// VMBMARKS.VMB: the marks kept for one packet, ignored for any other or
// when damaged, and replaced whole or not at all when a save is killed or
// fails.
#include <string>
#include <vector>

#include "common/kob_fields.h"
#include "platform/dos_file.h"
#include "reader/read_marks.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"
#include "tests/support/stop_at_call.h"

namespace {

// Every packet made here has the same three messages in one area, with only the third subject open
// to change. That gives two packets whose indexes agree but whose batch bytes differ, the case a
// fingerprint of the index alone would miss.
class ReadMarksTest : public ReaderTest {
 protected:
  // A packet of three messages in the current directory, loaded.
  void LoadThreeMessages(const std::string& third_subject = "Third") {
    PacketBuilder p;
    p.Area(1, "Chat", "CHAT");
    p.Message(1, 1).Subject("First");
    p.Message(2, 1).Subject("Second");
    p.Message(3, 1).Subject(third_subject);
    // An empty directory name puts the files in the current directory, where the tests also look
    // for VMBMARKS.VMB.
    p.Write("");
    LoadPacketTables();
  }
};

MailIndex IndexOf(const std::vector<MailIndexEntry>& entries) {
  MailIndex index;
  index.records = entries;
  // The count has to be set along with the records, since PacketFingerprint goes by the count and
  // not by the length of the vector.
  index.count = static_cast<uint16_t>(entries.size());
  return index;
}

TEST_F(ReadMarksTest, TheFingerprintTellsEveryFieldOfEveryRecordApart) {
  const std::vector<MailIndexEntry> base = {{1, 5, 0, 100}, {2, 5, 1, 200}};
  const uint64_t original = PacketFingerprint(IndexOf(base), 1000, "ab");
  EXPECT_EQ(PacketFingerprint(IndexOf(base), 1000, "ab"), original);
  // Five copies, each changed in a single place: number, area, to_user, offset, and one record
  // fewer. A field left out of the fingerprint would make its copy equal to the original.
  std::vector<std::vector<MailIndexEntry>> changed(5, base);
  changed[0][1].number = 3;
  changed[1][0].area = 6;
  changed[2][0].to_user = 1;
  changed[3][1].offset = 201;
  changed[4].pop_back();
  for (const auto& entries : changed) EXPECT_NE(PacketFingerprint(IndexOf(entries), 1000, "ab"), original);
  EXPECT_NE(PacketFingerprint(IndexOf(base), 1001, "ab"), original);
  EXPECT_NE(PacketFingerprint(IndexOf(base), 1000, "aB"), original);
  // Records past the end mark are no part of the packet.
  MailIndex longer = IndexOf(base);
  // The vector grows to three records while the count stays 2.
  longer.records.push_back({9, 9, 9, 9});
  EXPECT_EQ(PacketFingerprint(longer, 1000, "ab"), original);
}

TEST_F(ReadMarksTest, MarksReadBackOnlyForTheirOwnPacketAndWhenWhole) {
  ReadMarks marks;
  marks.marks = {kMarkRead, 0, kMarkRead | kMarkBookmark};
  marks.fingerprint = 0x0123456789ABCDEFull;
  const std::string good = EncodeReadMarks(marks);
  // 8 bytes of name, 2 of format, 2 of count, 8 of fingerprint and one byte for each of the 3
  // marks make 23.
  ASSERT_EQ(good.size(), 23u);
  EXPECT_EQ(good.substr(0, 8), "VMBMARKS");
  EXPECT_EQ(GetWord(good, 8), 1);
  EXPECT_EQ(GetWord(good, 10), 3);
  // The fingerprint is stored as two longs, the low half first.
  EXPECT_EQ(GetLong(good, 12), 0x89ABCDEFu);
  EXPECT_EQ(GetLong(good, 16), 0x01234567u);
  EXPECT_EQ(good.substr(20), std::string("\x01\x00\x03", 3));

  ReadMarks back;
  ASSERT_TRUE(DecodeReadMarks(good, marks.fingerprint, 3, back));
  EXPECT_EQ(back.marks, marks.marks);
  EXPECT_FALSE(back.dirty);

  struct Case {
    const char* what;
    std::string bytes;
    uint64_t fingerprint;
    uint16_t count;
  };
  std::string unknown_bit = good, other_format = good, other_magic = good, other_count = good;
  // Byte 21 is the second mark, as the marks begin at 20. The known bits are 1 and 2, so a 4 makes
  // the whole file invalid, not just this mark.
  unknown_bit[21] = '\x04';
  PutWord(other_format, 8, 2);
  other_magic[0] = 'X';
  PutWord(other_count, 10, 4);
  const Case cases[] = {
      {"another packet", good, marks.fingerprint + 1, 3},
      {"another count", good, marks.fingerprint, 4},
      {"cut short", good.substr(0, 22), marks.fingerprint, 3},
      {"longer", good + '\0', marks.fingerprint, 3},
      {"empty", "", marks.fingerprint, 3},
      {"unknown mark bit", unknown_bit, marks.fingerprint, 3},
      {"another format", other_format, marks.fingerprint, 3},
      {"another name", other_magic, marks.fingerprint, 3},
      {"count field differs", other_count, marks.fingerprint, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadMarks read;
    // Old contents of another length show that a refusal does not leave the marks as they were:
    // afterwards there is one zero for each record of the packet, ready for use.
    read.marks = {9, 9};
    EXPECT_FALSE(DecodeReadMarks(c.bytes, c.fingerprint, c.count, read));
    EXPECT_EQ(read.marks, std::vector<uint8_t>(c.count, 0));
  }
}

TEST_F(ReadMarksTest, SetMarkChangesOneBitAndNotesOnlyRealChanges) {
  ReadMarks marks;
  marks.marks.assign(3, 0);
  // Clearing a bit that is already clear is no change, so the marks do not become dirty and a save
  // would have nothing to write.
  SetMark(marks, 2, kMarkRead, false);
  EXPECT_FALSE(marks.dirty);
  SetMark(marks, 2, kMarkBookmark, true);
  SetMark(marks, 2, kMarkRead, true);
  EXPECT_TRUE(marks.dirty);
  EXPECT_TRUE(HasMark(marks, 2, kMarkRead));
  EXPECT_TRUE(HasMark(marks, 2, kMarkBookmark));
  SetMark(marks, 2, kMarkRead, false);
  EXPECT_FALSE(HasMark(marks, 2, kMarkRead));
  EXPECT_TRUE(HasMark(marks, 2, kMarkBookmark));
  // Records outside the index hold no marks and take none.
  SetMark(marks, 0, kMarkRead, true);
  // With three records, 0 and 4 are the nearest numbers outside. Both calls must leave the counts
  // below unaffected.
  SetMark(marks, 4, kMarkRead, true);
  EXPECT_FALSE(HasMark(marks, 0, kMarkRead));
  EXPECT_FALSE(HasMark(marks, 4, kMarkRead));
  EXPECT_EQ(CountMarked(marks, kMarkRead), 0u);
  EXPECT_EQ(CountMarked(marks, kMarkBookmark), 1u);
}

TEST_F(ReadMarksTest, SavedMarksComeBackForTheSamePacketAndNotForANewOne) {
  LoadThreeMessages();
  LoadReadMarks(g_marks);
  EXPECT_EQ(g_marks.marks, std::vector<uint8_t>(3, 0));
  // LoadReadMarks found no file and set three zeros, which does not count as a change. The save
  // therefore returns without creating a file.
  SaveReadMarks(g_marks);
  EXPECT_FALSE(FileExists("VMBMARKS.VMB"));  // nothing changed, nothing written

  SetMark(g_marks, 1, kMarkRead, true);
  SetMark(g_marks, 3, kMarkBookmark, true);
  SaveReadMarks(g_marks);
  EXPECT_FALSE(g_marks.dirty);
  // The temporary has been renamed to the real name, so none is left.
  EXPECT_FALSE(FileExists("VMBMARKS.$$$"));

  ReadMarks again;
  LoadReadMarks(again);
  EXPECT_EQ(again.marks, (std::vector<uint8_t>{kMarkRead, 0, kMarkBookmark}));

  // The next day's packet: the same numbers, areas, offsets and batch
  // size, another subject.
  ResetReaderState();
  LoadThreeMessages("Third, too");
  ReadMarks fresh;
  LoadReadMarks(fresh);
  EXPECT_EQ(fresh.marks, std::vector<uint8_t>(3, 0));
  SetMark(fresh, 2, kMarkRead, true);
  // The file holds the marks of one packet at a time. This save replaces those of the earlier
  // packet, which are then gone.
  SaveReadMarks(fresh);
  ReadMarks reread;
  LoadReadMarks(reread);
  EXPECT_EQ(reread.marks, (std::vector<uint8_t>{0, kMarkRead, 0}));
}

TEST_F(ReadMarksTest, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewMarks) {
  LoadThreeMessages();
  LoadReadMarks(g_marks);
  SetMark(g_marks, 1, kMarkRead, true);
  SaveReadMarks(g_marks);
  // Holds only the mark on record 1. Each pass starts from this file, so a half-finished save can
  // be told from the old marks and from the new.
  const std::string old_file = ReadFile("VMBMARKS.VMB");
  SetMark(g_marks, 2, kMarkRead, true);
  SetMark(g_marks, 3, kMarkBookmark, true);
  const std::vector<uint8_t> wanted = g_marks.marks;

  int kills = 0;
  // Pass k kills the save at its k-th call. The loop ends with the first pass that has fewer calls
  // than k and so runs through; the limit of 20 stops a save that never gets there.
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 20);
    WriteFile("VMBMARKS.VMB", old_file);
    std::vector<std::string> calls;
    const bool killed = RunKilledAtCall(k, [] { SaveReadMarks(g_marks); }, calls);
    ReadMarks next;
    LoadReadMarks(next);
    if (!killed) {
      EXPECT_EQ(next.marks, wanted);
      EXPECT_FALSE(FileExists("VMBMARKS.$$$"));
      break;
    }
    ++kills;
    SCOPED_TRACE(calls.back());
    // Even a kill at the rename finds the old file whole, because the new marks are written under
    // the temporary name and take the real one only in that last step.
    EXPECT_EQ(ReadFile("VMBMARKS.VMB"), old_file);
    EXPECT_EQ(next.marks, (std::vector<uint8_t>{kMarkRead, 0, 0}));
  }
  EXPECT_EQ(kills, 3);  // create, write, rename of the temporary
}

TEST_F(ReadMarksTest, AFailedSaveKeepsTheOldMarksAndReportsItsNumber) {
  LoadThreeMessages();
  LoadReadMarks(g_marks);
  SetMark(g_marks, 1, kMarkRead, true);
  SaveReadMarks(g_marks);
  const std::string old_file = ReadFile("VMBMARKS.VMB");
  struct Case {
    FaultKind kind;
    int error;
  } cases[] = {{FaultKind::kCreate, 5}, {FaultKind::kWrite, 101}, {FaultKind::kFullDisk, 101},
               {FaultKind::kCommit, 101}, {FaultKind::kRename, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FaultKindName(c.kind));
    // The mark is set anew in each pass and taken back at its end, so every save has a real
    // difference to write.
    SetMark(g_marks, 2, kMarkRead, true);
    std::vector<std::string> calls;
    // -2 is neither the -1 of a normal return nor one of the expected errors, so it would show
    // that the save was not run.
    int code = -2;
    ASSERT_TRUE(RunWithFault(c.kind, 1, c.error, [&] { code = RunCaught([] { SaveReadMarks(g_marks); }); },
                             calls));
    EXPECT_EQ(code, c.error);
    EXPECT_EQ(ReadFile("VMBMARKS.VMB"), old_file);
    // A failed save removes its temporary, unlike a killed one, which has no chance to.
    EXPECT_FALSE(FileExists("VMBMARKS.$$$"));
    EXPECT_TRUE(g_marks.dirty);  // still to be saved
    SetMark(g_marks, 2, kMarkRead, false);
  }
}

}  // namespace
