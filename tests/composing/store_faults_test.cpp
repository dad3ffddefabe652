// The reply store and the import when files fail them: the pending mark is
// cleared once a message is stored or refused and kept while it is not, a
// prepared message that is there but will not open ends the run, and a
// reopen that fails after a change already on disk does not undo the work.
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/prepared_import.h"
#include "tests/composing/composing_fixture.h"

namespace {

const std::string kMarked = "D0 0 0 0 \r\nE\r\n";
const std::string kCleared = "D0 0 0 0 \r\n";

class StoreFaultsTest : public ComposingTest {
 protected:
  void SetUp() override {
    ComposingTest::SetUp();
    AddArea(1, "Public", "PUB", 0x02);
    OpenReplyFile();
    WriteFile("VMBSTATE.VMB", kMarked);
  }
};

TEST_F(StoreFaultsTest, TheMarkIsClearedOnceTheMessageIsStoredOrRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> edit;
    uint16_t stored;
  } cases[] = {
      {"stored", {"To: x", "Subject: s", "Area: Public", "", "text"}, 1},
      {"refused header", {"To x", "Subject: s", "Area: Public", "", "text"}, 0},
      {"no text", {"To: x", "Subject: s", "Area: Public", ""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("VMBSTATE.VMB", kMarked);
    WriteEdit(c.edit);
    const uint16_t before = ReplyCount();
    ImportPreparedMessage(CurrentComposingContext());
    EXPECT_EQ(ReplyCount(), before + c.stored);
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), kCleared);
    EXPECT_FALSE(FileExists("REPLYTXT.$$$"));
  }
}

TEST_F(StoreFaultsTest, WithoutAPreparedMessageNothingChanges) {
  ImportPreparedMessage(CurrentComposingContext());
  EXPECT_EQ(ReplyCount(), 0);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), kMarked);
}

// The editor's work is on disk but cannot be read now (too many open
// files, no permission): the run ends with the error and the mark stays,
// so the next start imports it instead of the next save dropping it.
TEST_F(StoreFaultsTest, APreparedMessageThatWillNotOpenEndsTheRunAndKeepsTheMark) {
  WriteEdit({"To: x", "Subject: s", "Area: Public", "", "text"});
  InjectFault(FaultKind::kOpen, 1, kDosTooManyOpenFiles);
  EXPECT_EQ(RunCaught([] { ImportPreparedMessage(CurrentComposingContext()); }), 4);
  ClearFaults();
  EXPECT_EQ(ReplyCount(), 0);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), kMarked);
}

// A failure while the text is copied or the record written leaves the mark
// too, and nothing half-stored: no stray text, no record.
TEST_F(StoreFaultsTest, AFailedStoreKeepsTheMarkAndLeavesNoStrayText) {
  struct Case {
    FaultKind kind;
    int nth;
    int error;
  } cases[] = {
      {FaultKind::kCreate, 1, 5},    // the text's temporary
      {FaultKind::kWrite, 1, 101},   // its first line
      {FaultKind::kFullDisk, 2, 101},
      {FaultKind::kRename, 1, 5},    // the text to its name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    WriteFile("VMBSTATE.VMB", kMarked);
    WriteEdit({"To: x", "Subject: s", "Area: Public", "", "one", "two"});
    InjectFault(c.kind, c.nth, c.error);
    EXPECT_EQ(RunCaught([] { ImportPreparedMessage(CurrentComposingContext()); }), c.error);
    ClearFaults();
    EXPECT_EQ(ReplyCount(), 0);
    EXPECT_FALSE(FileExists("M012FA6B.VMB"));
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), kMarked);
  }
}

// The record is written; only opening the store again fails.  The append
// counts as done (so an import clears its mark) and the next use of the
// store reports the failure.
TEST_F(StoreFaultsTest, AReopenThatFailsAfterTheAppendIsLeftToTheNextUse) {
  ReplyRecord reply;
  reply.to = "A";
  reply.zone = -1;
  InjectFault(FaultKind::kOpen, 1, kDosTooManyOpenFiles);  // the store is open: this is the reopen
  EXPECT_EQ(RunCaught([&] { AppendReply(reply); }), -1);
  EXPECT_FALSE(ReplyFileIsOpen());
  InjectFault(FaultKind::kOpen, 1, kDosTooManyOpenFiles);
  EXPECT_EQ(RunCaught([] { ReplyCount(); }), 4);
  ClearFaults();
  ASSERT_EQ(ReplyCount(), 1);
  EXPECT_EQ(Stored(1).to, "A");
}

TEST_F(StoreFaultsTest, AReopenThatFailsAfterARemovalIsLeftToTheNextUse) {
  for (const char* to : {"A", "B"}) {
    ReplyRecord record;
    record.to = to;
    record.zone = -1;
    AppendReply(record);
  }
  ReplyCount();
  // RemoveReply opens the old store to copy it; the reopen of the new one
  // comes after the rename.
  InjectFault(FaultKind::kOpen, 2, kDosTooManyOpenFiles);
  EXPECT_EQ(RunCaught([] { RemoveReply(1); }), -1);
  ClearFaults();
  EXPECT_FALSE(FileExists("MESSINDX.$$$"));
  ASSERT_EQ(ReplyCount(), 1);
  EXPECT_EQ(Stored(1).to, "B");
}

}  // namespace
