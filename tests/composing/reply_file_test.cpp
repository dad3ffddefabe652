// The reply store: names, the 192-byte record, and the operations on the
// reply file, including removal that survives a kill or a full disk at any
// step.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/kob_format.h"
#include "platform/dos_file.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_file_steps.h"
#include "tests/composing/composing_fixture.h"

namespace {

// Exercises the reply store, a file of 192-byte records in which record zero is all zero bytes and
// messages count from 1. Tests append records built by AreaReply() and compare the file's bytes
// with StoreBytes(), which puts together the same layout independently of the store's own writing.
// Removal copies the remaining records to MESSINDX.$$$ and puts that in place of the store; the
// tests break this off by injected faults and by a child process that dies at a chosen step.
// ShutReplyFile() must come before a test deletes or replaces the store and opens it again.
const std::string kZero(192, '\0');

// Builds an area message in which only name, subject and area vary, so records can be told apart
// by name. All of them share the text stem M012FA6B, and no text file is written for it.
ReplyRecord AreaReply(const std::string& to, int16_t area) {
  ReplyRecord r;
  r.to = to;
  r.subject = "About " + to;
  r.date = "05 Mar 96  14:07:09";
  r.serial = "313c4a8d";
  r.zone = -1;
  r.node = 2;
  r.point = area;
  r.text_stem = "M012FA6B";
  r.destination = "FIDOCHAT";
  r.area = area;
  return r;
}

class ReplyFileTest : public ComposingTest {
 protected:
  void Store(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      AppendReply(AreaReply(name, 1));
    }
  }
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    // Starts at 1 because record zero is no message; ReplyCount() leaves it out of the count too.
    for (uint16_t k = 1; k <= ReplyCount(); ++k) names.push_back(Stored(k).to);
    return names;
  }
  std::string StoreBytes(const std::vector<std::string>& names) {
    std::string bytes = kZero;
    for (const std::string& name : names) bytes += EncodeReplyRecord(AreaReply(name, 1));
    return bytes;
  }
};

TEST_F(ReplyFileTest, NamesComeFromTheLowBitsOfTheUsersAddress) {
  struct Case {
    uint16_t zone, net, node;
    const char* name;
  } cases[] = {
      {2, 250, 107, "M002FA6B.VMB"},
      {17, 4096, 300, "M001002C.VMB"},
      {0, 0, 0, "M0000000.VMB"},
      {65535, 65535, 65535, "M00FFFFF.VMB"},
  };
  for (const Case& c : cases) {
    g_user.zone = c.zone;
    g_user.net = c.net;
    g_user.node = c.node;
    EXPECT_EQ(ReplyFileName(), c.name);
  }
}

TEST_F(ReplyFileTest, RecordIsEncodedFieldByFieldAtItsOffsets) {
  ReplyRecord r;
  r.to = "Jane Doe";
  r.subject = "Hi";
  r.date = "05 Mar 96  14:07:09";
  r.serial = "313c4a8d";
  r.zone = 1;
  r.net = 234;
  r.node = 56;
  r.point = 7;
  r.flags = kReplyPrivate | kReplyNetmail;
  r.text_stem = "M012FA6B";
  r.destination = "1:234/56.7";
  r.area = 255;

  // Starts as all zeros, so the comparison also checks that the unused rest of each text field is
  // zero.
  std::string expected(192, '\0');
  auto put = [&](size_t at, const std::string& text) {
    // Each text is stored with a length byte before its characters, so a field of 36 characters
    // takes 37 bytes and the subject starts at offset 37.
    expected[at] = static_cast<char>(text.size());
    expected.replace(at + 1, text.size(), text);
  };
  put(0, "Jane Doe");
  put(37, "Hi");
  put(110, "05 Mar 96  14:07:09");
  put(130, "313c4a8d");
  // Zone, net, node, point and flags are 16-bit numbers with the low byte first: 234 is EA 00. The
  // explicit length 10 is needed because the literal holds zero bytes, at the first of which the
  // string would otherwise end.
  expected.replace(139, 10, std::string("\x01\x00\xEA\x00\x38\x00\x07\x00\x81\x00", 10));
  put(149, "M012FA6B");
  put(158, "1:234/56.7");
  expected.replace(190, 2, std::string("\xFF\x00", 2));
  EXPECT_EQ(EncodeReplyRecord(r), expected);

  ReplyRecord back = DecodeReplyRecord(expected);
  // Encoding the decoded record again compares all fields at once.
  EXPECT_EQ(EncodeReplyRecord(back), expected);
  EXPECT_EQ(back.destination, "1:234/56.7");
  EXPECT_EQ(back.flags, 0x0081);

  // An area message keeps -1 in the zone field.
  r.zone = -1;
  EXPECT_EQ(EncodeReplyRecord(r).substr(139, 2), std::string("\xFF\xFF", 2));
}

// A QWK reply keeps the board's number of the message it answers behind
// its 13-character date; a record stored without one (those bytes zero)
// reads as answering nothing, and a FidoNet date leaves no room for one.
TEST_F(ReplyFileTest, QwkReferenceRidesBehindTheShortDate) {
  ReplyRecord r;
  r.date = "03-05-9614:07";
  r.reference = 7691;
  const std::string bytes = EncodeReplyRecord(r);
  // 7691 is 0x1E0B, stored low byte first at offsets 126 and 127. The 13-character date ends at
  // offset 123, so the number lies in the part of the date field that the short form leaves free.
  EXPECT_EQ(bytes.substr(110, 20), std::string("\x0d") + "03-05-9614:07" + std::string("\0\0\x0b\x1e\0\0", 6));
  EXPECT_EQ(DecodeReplyRecord(bytes).reference, 7691u);

  r.reference = 0;
  const std::string before = EncodeReplyRecord(r);
  EXPECT_EQ(before.substr(124, 6), std::string(6, '\0'));
  EXPECT_EQ(DecodeReplyRecord(before).reference, 0u);

  r.date = "05 Mar 96  14:07:09";
  r.reference = 7691;
  const std::string fido = EncodeReplyRecord(r);
  // The long date has 19 characters and fills offsets 111 to 129, so the reference is dropped and
  // the date is left undamaged.
  EXPECT_EQ(fido.substr(111, 19), "05 Mar 96  14:07:09");
  EXPECT_EQ(DecodeReplyRecord(fido).reference, 0u);
}

TEST_F(ReplyFileTest, LongTextsAreCutToTheirFieldsAndDamagedLengthsAreHeld) {
  ReplyRecord r;
  r.to = std::string(50, 'T');
  r.subject = std::string(90, 'S');
  r.destination = std::string(40, 'D');
  std::string bytes = EncodeReplyRecord(r);
  ASSERT_EQ(bytes.size(), 192u);
  EXPECT_EQ(bytes[0], 36);
  EXPECT_EQ(bytes[37], 72);
  EXPECT_EQ(bytes[158], 31);
  EXPECT_EQ(bytes.substr(1, 36), std::string(36, 'T'));
  // The destination starts at 158 with its length byte and holds 31 characters, so it ends at 189.
  // The area number behind it must still be zero.
  EXPECT_EQ(bytes.substr(190, 2), std::string(2, '\0'));  // nothing ran over

  bytes[0] = static_cast<char>(200);  // a damaged length byte
  // The length read from the file is held to the field's 36 characters; taken as 200 it would draw
  // the following fields into the name.
  EXPECT_EQ(DecodeReplyRecord(bytes).to, std::string(36, 'T'));
}

TEST_F(ReplyFileTest, FirstRunCreatesRecordZeroAndAnEmptyStoreIsGoneAtTheEnd) {
  OpenReplyFile();
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), kZero);
  EXPECT_EQ(ReplyCount(), 0);
  // Closing deletes a store that holds nothing but record zero, whereas ShutReplyFile() leaves the
  // file alone.
  CloseReplyFile();
  EXPECT_FALSE(FileExists("M002FA6B.VMB"));
}

TEST_F(ReplyFileTest, AStoreWithAMessageStaysAndIsReadBackNextRun) {
  OpenReplyFile();
  Store({"Jane Doe"});
  CloseReplyFile();
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"Jane Doe"}));
  OpenReplyFile();
  EXPECT_EQ(ReplyCount(), 1);
  EXPECT_EQ(EncodeReplyRecord(Stored(1)), EncodeReplyRecord(AreaReply("Jane Doe", 1)));
}

TEST_F(ReplyFileTest, ShutKeepsEvenAnEmptyStore) {
  OpenReplyFile();
  ShutReplyFile();
  EXPECT_FALSE(ReplyFileIsOpen());
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), kZero);
}

TEST_F(ReplyFileTest, StoreFilesAreReadableByTheirOwnerOnly) {
  OpenReplyFile();
  struct stat st;
  ASSERT_EQ(stat("M002FA6B.VMB", &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(ReplyFileTest, RecordsAreAppendedInOrder) {
  OpenReplyFile();
  Store({"A", "B", "C"});
  EXPECT_EQ(ReplyCount(), 3);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"A", "B", "C"}));
}

TEST_F(ReplyFileTest, AStoreWithoutRecordZeroGetsItBeforeAnyMessage) {
  // A file of no bytes lacks even record zero. It counts as no messages, and the missing record is
  // written ahead of the first one appended; otherwise that message would sit at position zero.
  WriteFile("M002FA6B.VMB", "");
  OpenReplyFile();
  EXPECT_EQ(ReplyCount(), 0);
  Store({"A"});
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"A"}));
}

TEST_F(ReplyFileTest, AnExistingStoreThatWillNotOpenIsNeverOverwritten) {
  WriteFile("M002FA6B.VMB", StoreBytes({"A"}));
  // The open fails although the file exists. The error must reach the caller instead of being
  // taken for a first run, which would create a new store over the old one.
  InjectFault(FaultKind::kOpen, 1, 4);
  EXPECT_EQ(RunCaught([] { OpenReplyFile(); }), 4);
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"A"}));
}

TEST_F(ReplyFileTest, RemovingKeepsRecordZeroAndMovesLaterRecordsDown) {
  struct Case {
    uint16_t k;
    std::vector<std::string> left;
  } cases[] = {
      {1, {"B", "C"}}, {2, {"A", "C"}}, {3, {"A", "B"}},
      {0, {"A", "B", "C"}}, {4, {"A", "B", "C"}},  // no such message: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    // Each case starts from a new store. The ShutReplyFile() at the end of the round makes sure
    // that the file is not open when it is deleted.
    DosDelete("M002FA6B.VMB");
    OpenReplyFile();
    Store({"A", "B", "C"});
    RemoveReply(c.k);
    EXPECT_TRUE(ReplyFileIsOpen());
    EXPECT_EQ(StoredNames(), c.left);
    EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes(c.left));
    EXPECT_FALSE(FileExists("MESSINDX.$$$"));
    ShutReplyFile();
  }
}

TEST_F(ReplyFileTest, RemovingTheOnlyMessageLeavesRecordZero) {
  OpenReplyFile();
  Store({"A"});
  RemoveReply(1);
  EXPECT_EQ(ReplyCount(), 0);
  EXPECT_EQ(ReadFile("M002FA6B.VMB"), kZero);
  CloseReplyFile();
  EXPECT_FALSE(FileExists("M002FA6B.VMB"));
}

TEST_F(ReplyFileTest, RemovingReplacesALeftoverTemporary) {
  OpenReplyFile();
  Store({"A", "B"});
  WriteFile("MESSINDX.$$$", "left over from an old run");
  RemoveReply(1);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(FileExists("MESSINDX.$$$"));
}

// A failure while the new store is built (full disk, no room for the
// temporary) ends the run with the error and leaves the old store whole.
TEST_F(ReplyFileTest, AFailureDuringRemovalLeavesEveryReply) {
  struct Case {
    FaultKind kind;
    int nth;
    int error;
  } cases[] = {
      {FaultKind::kCreate, 1, 5},
      {FaultKind::kWrite, 1, 101},
      {FaultKind::kWrite, 3, 101},
      {FaultKind::kRead, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nth);
    DosDelete("M002FA6B.VMB");
    OpenReplyFile();
    Store({"A", "B", "C"});
    // Set after Store(), so that appending the records does not use up the count of writes.
    InjectFault(c.kind, c.nth, c.error);
    EXPECT_EQ(RunCaught([] { RemoveReply(2); }), c.error);
    // Cleared before the checks, which read files themselves.
    ClearFaults();
    EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"A", "B", "C"}));
    EXPECT_FALSE(FileExists("MESSINDX.$$$"));
    ShutReplyFile();
    // Opening again shows that the old store is usable, not merely equal in its bytes.
    OpenReplyFile();
    EXPECT_EQ(ReplyCount(), 3);
    ShutReplyFile();
  }
}

// --- A kill at each step of RemoveReply ---------------------------------

int g_steps_left = 0;
void DieAtStep(RemoveReplyStep) {
  // _exit() ends the process without destructors or flushing, as a kill would. 77 sets this death
  // apart from the child's other exits, 0 and 1. When removal takes fewer than n steps the counter
  // never reaches zero and the child finishes normally.
  if (--g_steps_left == 0) _exit(77);
}

// Runs RemoveReply(2) of A, B, C in a child process that dies like a killed
// program at its n-th step; true when the child did die there.
bool RemoveInChildKilledAtStep(int n, bool rename_refuses) {
  pid_t child = fork();
  if (child == 0) {
    // Counter, hook and fault are set after the fork, so they exist in the child only and the
    // parent's later removals run undisturbed.
    g_steps_left = n;
    SetRemoveReplyStepHook(DieAtStep);
    // A refused first rename makes removal delete the old store and then rename again, which adds
    // one step.
    if (rename_refuses) InjectFault(FaultKind::kRename, 1, 5);
    try {
      RemoveReply(2);
    } catch (...) {
      // An exception counts as "not killed" and ends the caller's loop, where the check for two
      // remaining names then catches it.
      _exit(1);
    }
    // The child must leave here; returning would run the rest of the tests a second time.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 77;
}

TEST_F(ReplyFileTest, AKillAtAnyStepOfRemovalLosesNoReply) {
  for (bool rename_refuses : {false, true}) {
    bool removal_finished = false;
    int kills = 0;
    // The kill moves one step later on each round until the child gets through the whole removal.
    // The limit of 20 ends the test if that never happens.
    for (int n = 1; !removal_finished; ++n) {
      SCOPED_TRACE(testing::Message() << "step " << n << " rename refuses " << rename_refuses);
      ASSERT_LT(n, 20);
      ShutReplyFile();
      DosDelete("M002FA6B.VMB");
      DosDelete("MESSINDX.$$$");
      OpenReplyFile();
      Store({"A", "B", "C"});
      removal_finished = !RemoveInChildKilledAtStep(n, rename_refuses);
      if (!removal_finished) ++kills;

      // The next run finds either the old store or the new one, whole.
      ShutReplyFile();
      OpenReplyFile();
      std::vector<std::string> names = StoredNames();
      EXPECT_TRUE(names == (std::vector<std::string>{"A", "B", "C"}) ||
                  names == (std::vector<std::string>{"A", "C"}))
          << names.size();
      if (names.size() == 2) {
        EXPECT_EQ(ReadFile("M002FA6B.VMB"), StoreBytes({"A", "C"}));
      }
      if (removal_finished) {
        EXPECT_EQ(names.size(), 2u);
      }
      // Removal still works on whatever was left behind.
      RemoveReply(1);
      EXPECT_EQ(static_cast<size_t>(ReplyCount()), names.size() - 1);
      EXPECT_FALSE(FileExists("MESSINDX.$$$"));
    }
    // Closed, created, three records copied, complete, (old deleted,) renamed.
    EXPECT_EQ(kills, rename_refuses ? 8 : 7);
  }
}

TEST_F(ReplyFileTest, StartUpTakesBackACompleteTemporaryOnlyWhenTheStoreIsMissing) {
  // Three records, so 576 bytes. Cut to 300 it is no multiple of 192 and is not taken for a
  // finished copy.
  const std::string complete = StoreBytes({"A", "C"});
  struct Case {
    bool store_present;
    std::string temporary;
    std::vector<std::string> expected;
    bool temporary_left;
  } cases[] = {
      {false, complete, {"A", "C"}, false},
      {true, complete, {"A", "B", "C"}, true},
      {false, complete.substr(0, 300), {}, true},                    // not whole records
      {false, std::string(1, 'x') + complete.substr(1), {}, true},  // record 0 not zero
      {false, "", {}, true},
  };
  for (const Case& c : cases) {
    ShutReplyFile();
    DosDelete("M002FA6B.VMB");
    if (c.store_present) WriteFile("M002FA6B.VMB", StoreBytes({"A", "B", "C"}));
    WriteFile("MESSINDX.$$$", c.temporary);
    // A temporary that is not accepted stays on disk and an empty store is started beside it; a
    // store that is present wins over any temporary.
    OpenReplyFile();
    EXPECT_EQ(StoredNames(), c.expected);
    EXPECT_EQ(FileExists("MESSINDX.$$$"), c.temporary_left);
  }
}

// --- Reply text names ---------------------------------------------------

TEST_F(ReplyFileTest, TextNamesTakeTheLowestFreeNumber) {
  WriteFile("M012FA6B.VMB", "x");
  WriteFile("M022FA6B.VMB", "x");
  WriteFile("M042FA6B.VMB", "x");
  // Number 03 fills the gap before 04; once it is taken as well, the next free one is 05.
  EXPECT_EQ(NewReplyTextName(), "M032FA6B");
  WriteFile("M032FA6B.VMB", "x");
  EXPECT_EQ(NewReplyTextName(), "M052FA6B");
  for (const char* name : {"M012FA6B.VMB", "M022FA6B.VMB", "M032FA6B.VMB", "M042FA6B.VMB"}) {
    DosDelete(name);
  }
  EXPECT_EQ(NewReplyTextName(), "M012FA6B");
}

// A record whose text file is gone still holds its name: a new text under
// it would become that record's text too (a private netmail sent again as
// the public area message of the old record).
TEST_F(ReplyFileTest, TextNamesPassOverNamesThatRecordsHold) {
  // No OpenReplyFile() is needed, as the store opens by itself when first used.
  Store({"Ann"});  // text M012FA6B, never written
  ReplyRecord bob = AreaReply("Bob", 1);
  // Written in small letters to show that names held by records are compared without regard to
  // case. 01 and 02 are then held by records and 03 by a file, which leaves 04.
  bob.text_stem = "m022fa6b";
  AppendReply(bob);
  WriteFile("M032FA6B.VMB", "a text without its record");
  EXPECT_EQ(NewReplyTextName(), "M042FA6B");
}

TEST_F(ReplyFileTest, TextNamesMatchRegardlessOfCase) {
  WriteFile("m012fa6b.vmb", "x");
  EXPECT_EQ(NewReplyTextName(), "M022FA6B");
}

TEST_F(ReplyFileTest, NoTextNameWhenAll255AreTaken) {
  for (int c = 1; c <= 255; ++c) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string name = std::string("M") + kHex[c >> 4] + kHex[c & 15] + "2FA6B.VMB";
    WriteFile(name, "x");
  }
  // An empty name tells the caller that all numbers are used; 00 is not tried, since that is the
  // store itself.
  EXPECT_EQ(NewReplyTextName(), "");
  DosDelete("M7F2FA6B.VMB");
  EXPECT_EQ(NewReplyTextName(), "M7F2FA6B");
}

// --- Around a child program -----------------------------------------------

TEST_F(ReplyFileTest, SuspendClosesAndResumeReopensTheStore) {
  OpenReplyFile();
  Store({"A"});
  SuspendReplyFile();
  EXPECT_FALSE(ReplyFileIsOpen());
  ResumeReplyFile();
  EXPECT_TRUE(ReplyFileIsOpen());
  Store({"B"});
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"A", "B"}));

  // A reopen that fails is ignored; the store is opened again when next used.
  SuspendReplyFile();
  InjectFault(FaultKind::kOpen, 1, 4);
  ResumeReplyFile();
  ClearFaults();
  // Checked before ReplyCount(), which opens the store again and finds both messages.
  EXPECT_FALSE(ReplyFileIsOpen());
  EXPECT_EQ(ReplyCount(), 2);
}

// Resuming reopens only what a suspend closed. Otherwise returning from a child program would
// create a store that nobody had asked for.
TEST_F(ReplyFileTest, ResumeWithoutSuspendOpensNothing) {
  ResumeReplyFile();
  EXPECT_FALSE(ReplyFileIsOpen());
  EXPECT_FALSE(FileExists("M002FA6B.VMB"));
}

}  // namespace
