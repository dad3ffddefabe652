// Reader sessions stopped at each of their file changes in turn: killed
// just before the call (a forked child that dies there), or with the call
// failing (a write error, a full disk, a create, rename or delete that is
// refused).  After every stop the next start must load the reply store,
// lose no reply, import an edited message exactly once, and leave no
// incomplete packet under a name fit for uploading.
//
// Where a duplicate or a stray text file cannot be avoided, the one call at
// which it can happen is named in the judge below.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/reader/session_harness.h"

namespace {

// What one run did: the calls up to the stop, the last being where it
// stopped (a kill before it, or its failure); `stopped` false when the run
// went through.
struct Stop {
  std::vector<std::string> calls;
  bool stopped = false;
};

// The call at `index` of the log was made and completed before the stop.
bool CompletedAt(const Stop& stop, int index) {
  if (index < 0) return false;
  return !stop.stopped || index + 1 < static_cast<int>(stop.calls.size());
}
bool Completed(const Stop& stop, const std::string& call) {
  return CompletedAt(stop, IndexOf(stop.calls, call));
}
const std::string& StopCall(const Stop& stop) {
  static const std::string none;
  return stop.stopped ? stop.calls.back() : none;
}
bool IsStateCall(const std::string& call) { return call.find(" VMBSTATE.$$$") != std::string::npos; }

// The stop fell on the record write of an import: the text is in place,
// its record is not.  The next start imports the message again, under a
// new text name, so the first text stays behind unnamed.
bool AtRecordWrite(const Stop& stop, const std::string& store) {
  const std::vector<std::string>& c = stop.calls;
  return stop.stopped && c.size() >= 2 && c.back() == "write " + store &&
         c[c.size() - 2] == "rename REPLYTXT.$$$";
}

// The stop fell in the save that clears the pending mark right after an
// import stored its record: the next start imports the message a second
// time.  (Without that save the window would last until the next save.)
bool InMarkClearingSave(const Stop& stop, const std::string& store) {
  if (!stop.stopped || !IsStateCall(stop.calls.back())) return false;
  for (int i = static_cast<int>(stop.calls.size()) - 2; i >= 1; --i) {
    const std::string& call = stop.calls[i];
    if (call == "write " + store) return stop.calls[i - 1] == "rename REPLYTXT.$$$";
    if (!IsStateCall(call) || call == "rename VMBSTATE.$$$") return false;
  }
  return false;
}

std::vector<UserReply> Plus(std::vector<UserReply> replies, const std::vector<UserReply>& more) {
  replies.insert(replies.end(), more.begin(), more.end());
  return replies;
}

// The replies of `after` that `before` does not hold (the new message).
std::vector<UserReply> Added(const std::vector<UserReply>& before, std::vector<UserReply> after) {
  for (const UserReply& reply : before) {
    auto found = std::find(after.begin(), after.end(), reply);
    if (found != after.end()) after.erase(found);
  }
  return after;
}

const UserReply kAnn = Reply("Ann", "First", "Ann's text\r\n");
const UserReply kBob = Reply("Bob", "Second", "Bob's text\r\nsecond line\r\n");
const UserReply kCid = Reply("Cid", "Third", "Cid's text\r\n");

// One session: the packet, the replies stored before it, the editor's
// commands and the keys typed.
struct Scenario {
  const char* name;
  Board board;
  std::vector<UserReply> stored;
  std::vector<std::string> editor;
  std::string keys;
};

class StopAtEachCallTest : public SessionTest {
 protected:
  void LayOutScenario(const Scenario& s) {
    LayOut(s.board, s.stored);
    if (!s.editor.empty()) EditorScript(s.editor);
  }

  // The replies after the session has run through, as the next start sees
  // them; also checks that such a run and its next start are clean.
  std::vector<UserReply> Reference(const Scenario& s) {
    LayOutScenario(s);
    Stop stop;
    stop.stopped = RunKilledAtCall(INT_MAX, [&] { RunSession(s.keys); }, stop.calls);
    EXPECT_FALSE(stop.stopped);
    full_run_ = stop.calls;
    NextStartView next = NextStart();
    ExpectCleanStart(next);
    return next.replies;
  }

  void ExpectCleanStart(const NextStartView& next) {
    EXPECT_EQ(next.exit_code, 0) << next.output;
    EXPECT_EQ(next.report, "");
    EXPECT_NE(next.output.find("(Q)uit\r\nQ\r\n"), std::string::npos) << next.output;
    EXPECT_TRUE(next.store_loads);
    EXPECT_TRUE(next.dangling.empty()) << "records without their text";
    EXPECT_EQ(next.state.rfind("D", 0), 0u) << next.state;
    EXPECT_EQ(next.state.find("E\r\n"), std::string::npos) << "a pending mark after a clean end";
  }

  void ExpectNoOrphans(const NextStartView& next) {
    if (text_left_by_design_) return;
    EXPECT_TRUE(next.orphans.empty()) << "a reply text without its record: " << next.orphans[0];
  }

  // Composing: the new message is safe once the mark that the editor has it
  // is on disk (the first save of the state), and is stored once.
  void JudgeComposing(const Stop& stop, const NextStartView& next, const std::vector<UserReply>& before,
                      const std::vector<UserReply>& after) {
    const std::string& store = store_name_;
    const bool handed_over = Completed(stop, "rename VMBSTATE.$$$");
    if (!handed_over) {
      EXPECT_TRUE(SameReplies(next.replies, before)) << Describe(next.replies);
    } else if (InMarkClearingSave(stop, store)) {
      const bool twice = SameReplies(next.replies, Plus(after, Added(before, after)));
      EXPECT_TRUE(SameReplies(next.replies, after) || twice) << Describe(next.replies);
      if (twice) duplicates_++;
    } else {
      EXPECT_TRUE(SameReplies(next.replies, after)) << Describe(next.replies);
    }
    if (!AtRecordWrite(stop, store)) ExpectNoOrphans(next);
  }

  // Delete: the reply goes when the new store takes the old one's place.
  void JudgeDelete(const Stop& stop, const NextStartView& next, const std::vector<UserReply>& before,
                   const std::vector<UserReply>& after) {
    const bool removed = Completed(stop, "rename MESSINDX.$$$");
    EXPECT_TRUE(SameReplies(next.replies, removed ? after : before)) << Describe(next.replies);
    // Between the removal and the deletion of its text, the text is left.
    if (StopCall(stop) != "delete " + RemovedText()) {
      ExpectNoOrphans(next);
    }
  }

  // Edit: the reply is taken out and comes back edited as the last one.
  // Between the save of the pending mark and the removal it is both in the
  // store and in the prepared message (the order that can never lose it);
  // the next start settles the edit from the reply kept aside, so it is
  // still stored once.
  void JudgeEdit(const Stop& stop, const NextStartView& next, const std::vector<UserReply>& before,
                 const std::vector<UserReply>& after) {
    const std::string& store = store_name_;
    const bool marked = Completed(stop, "rename VMBSTATE.$$$");
    const bool removed = Completed(stop, "rename MESSINDX.$$$");
    const UserReply edited = Added(before, after).at(0);
    const UserReply original = Added(after, before).at(0);
    const bool edited_yet = SameReplies(next.replies, after) ||
                            SameReplies(next.replies, Plus(after, {edited}));
    if (marked && !removed) {
      EXPECT_TRUE(SameReplies(next.replies, before) || SameReplies(next.replies, after))
          << Describe(next.replies);
    } else if (InMarkClearingSave(stop, store)) {
      EXPECT_TRUE(edited_yet) << Describe(next.replies);
      if (SameReplies(next.replies, Plus(after, {edited}))) duplicates_++;
    } else {
      EXPECT_TRUE(SameReplies(next.replies, before) || SameReplies(next.replies, after))
          << Describe(next.replies);
    }
    if (edited_yet) seen_after_ = true;
    if (seen_after_) {
      EXPECT_TRUE(edited_yet) << "the edit went back: " << Describe(next.replies);
    }
    // The reply's old text still under its name after the removal, or the
    // text of the import at its record write, is left behind.
    const bool text_set_aside = Completed(stop, "rename " + RemovedText());
    if (!(removed && !text_set_aside) && !AtRecordWrite(stop, store)) {
      ExpectNoOrphans(next);
    }
  }

  // Packing: the replies stay in the store until a complete packet holds
  // them; any packet under its real name is complete.
  void JudgePack(const Stop& stop, const NextStartView& next, const std::vector<UserReply>& before) {
    bool complete_packet = false;
    for (const std::string& dir : {std::string("work/"), std::string("out/")}) {
      for (const std::string& name : dir == "work/" ? WorkFiles() : OutFiles()) {
        if (name == "VMBPACK.$$$") continue;  // the unfinished output
        std::vector<UserReply> messages;
        const std::string bytes = ReadFile(dir + name);
        bool whole = board_ == Board::kFido ? ReadFidoPacket(bytes, messages)
                                            : ReadQwkMessageFile(bytes, messages);
        EXPECT_TRUE(whole) << dir + name << " is not complete";
        if (whole && HoldsAll(messages, before)) complete_packet = true;
      }
    }
    if (next.replies.empty()) {
      EXPECT_TRUE(complete_packet) << "the store is gone but no packet holds the replies";
    } else {
      EXPECT_TRUE(SameReplies(next.replies, before)) << Describe(next.replies);
    }
    // After the reply file is deleted, packed texts not yet deleted stay.
    const bool store_deleted = Completed(stop, "delete " + store_name_);
    const bool texts_deleted = std::all_of(stored_texts_.begin(), stored_texts_.end(),
                                           [&](const std::string& t) { return Completed(stop, "delete " + t); });
    if (!(store_deleted && !texts_deleted)) ExpectNoOrphans(next);
  }

  // Every reply's To, Subject and text lines are in one of the messages.
  bool HoldsAll(const std::vector<UserReply>& messages, const std::vector<UserReply>& replies) {
    for (const UserReply& reply : replies) {
      std::string text = reply.text;
      for (size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.replace(at, 2, board_ == Board::kFido ? "\r" : "\xE3");
      }
      bool found = std::any_of(messages.begin(), messages.end(), [&](const UserReply& m) {
        return m.to == reply.to && m.subject == reply.subject && m.text.find(text) != std::string::npos;
      });
      if (!found) return false;
    }
    return true;
  }

  // A new message, then another reply deleted: until the next save the
  // deletion must not make the next start import the message again.
  void JudgeComposeThenDelete(const Stop& stop, const NextStartView& next,
                              const std::vector<UserReply>& before,
                              const std::vector<UserReply>& after) {
    const bool handed_over = Completed(stop, "rename VMBSTATE.$$$");
    const bool removed = Completed(stop, "rename MESSINDX.$$$");
    std::vector<UserReply> expected = removed ? std::vector<UserReply>{} : before;
    const std::vector<UserReply> added = Added(before, after);
    if (handed_over) expected = Plus(expected, added);
    if (InMarkClearingSave(stop, store_name_)) {
      const bool twice = SameReplies(next.replies, Plus(expected, added));
      EXPECT_TRUE(twice || SameReplies(next.replies, expected)) << Describe(next.replies);
      if (twice) duplicates_++;
    } else {
      EXPECT_TRUE(SameReplies(next.replies, expected)) << Describe(next.replies);
    }
    if (!AtRecordWrite(stop, store_name_) && StopCall(stop) != "delete " + stored_texts_[0]) {
      ExpectNoOrphans(next);
    }
  }

  enum class Judge { kComposing, kComposeThenDelete, kDelete, kEdit, kPack, kUnchanged };

  void JudgeStop(Judge judge, const Stop& stop, const NextStartView& next,
                 const std::vector<UserReply>& before, const std::vector<UserReply>& after) {
    ExpectCleanStart(next);
    switch (judge) {
      case Judge::kComposing: return JudgeComposing(stop, next, before, after);
      case Judge::kComposeThenDelete: return JudgeComposeThenDelete(stop, next, before, after);
      case Judge::kDelete: return JudgeDelete(stop, next, before, after);
      case Judge::kEdit: return JudgeEdit(stop, next, before, after);
      case Judge::kPack: return JudgePack(stop, next, before);
      case Judge::kUnchanged:
        EXPECT_TRUE(SameReplies(next.replies, before)) << Describe(next.replies);
        ExpectNoOrphans(next);
        return;
    }
  }

  // The session killed before each of its file changes in turn.
  void KillAtEachCall(const Scenario& s, Judge judge) {
    const std::vector<UserReply> after = Reference(s);
    seen_after_ = false;
    int kills = 0;
    for (int k = 1;; ++k) {
      ASSERT_LT(k, 400) << "the session never ends";
      LayOutScenario(s);
      Stop stop;
      stop.stopped = RunKilledAtCall(k, [&] { RunSession(s.keys); }, stop.calls);
      if (!stop.stopped) break;
      ++kills;
      SCOPED_TRACE(testing::Message() << s.name << ": killed before call " << k << ", "
                                      << stop.calls.back());
      JudgeStop(judge, stop, NextStart(), s.stored, after);
    }
    EXPECT_EQ(static_cast<size_t>(kills), full_run_.size());
  }

  // Each call of each kind failing in turn.
  void FailEachCall(const Scenario& s, Judge judge) {
    const std::vector<UserReply> after = Reference(s);
    struct Kind {
      FaultKind kind;
      const char* name;
      int error;
    } kinds[] = {{FaultKind::kWrite, "write", 101},  {FaultKind::kFullDisk, "full disk", 101},
                 {FaultKind::kCreate, "create", 5}, {FaultKind::kRename, "rename", 5},
                 {FaultKind::kDelete, "delete", 5}};
    for (const Kind& kind : kinds) {
      seen_after_ = false;
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 400) << "the session never ends";
        LayOutScenario(s);
        Stop stop;
        std::string report;
        int code = -2;
        stop.stopped = RunWithFault(kind.kind, n, kind.error, [&] { code = RunSession(s.keys, &report); },
                                    stop.calls);
        if (!stop.stopped) break;
        SCOPED_TRACE(testing::Message() << s.name << ": " << kind.name << " " << n << " fails: "
                                        << stop.calls.back());
        text_left_by_design_ = false;
        if (code == kind.error) {
          EXPECT_NE(report.find("Runtime error " + std::to_string(kind.error)), std::string::npos)
              << report;
        } else {
          // Only the failures the reader may pass over end in a normal way,
          // and then the session has its full effect.
          EXPECT_EQ(code, 0);
          EXPECT_TRUE(Swallowed(stop.calls.back())) << "failure passed over: " << Output();
          text_left_by_design_ = stop.calls.back().rfind("delete M", 0) == 0;
          stop.calls = full_run_;
          stop.stopped = false;
        }
        JudgeStop(judge, stop, NextStart(), s.stored, after);
        text_left_by_design_ = false;
      }
    }
  }

  // Each open failing in turn (a file that is there but will not open, as
  // with too many open files or no permission): the run may end with the
  // error, or go on where the file was not needed, but never costs a reply
  // or stores one twice.
  void FailEachOpen(const Scenario& s, Judge judge) {
    const std::vector<UserReply> after = Reference(s);
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 400) << "the session never ends";
      LayOutScenario(s);
      Stop stop;
      std::string report;
      int code = -2;
      stop.stopped = RunWithFault(FaultKind::kOpen, n, 5, [&] { code = RunSession(s.keys, &report); },
                                  stop.calls);
      if (!stop.stopped) break;
      SCOPED_TRACE(testing::Message() << s.name << ": open " << n << " fails: " << stop.calls.back());
      EXPECT_TRUE(code == 5 || code == 0) << code;
      if (code == 5) {
        EXPECT_NE(report.find("Runtime error 5"), std::string::npos) << report;
      }
      NextStartView next = NextStart();
      ExpectCleanStart(next);
      ExpectNoOrphans(next);
      if (judge == Judge::kPack) {
        JudgePack(stop, next, s.stored);
      } else {
        EXPECT_TRUE(SameReplies(next.replies, s.stored) || SameReplies(next.replies, after))
            << Describe(next.replies);
      }
    }
  }

  // Deleting a leftover temporary, a text file that only takes up its
  // name, or a packed file already in its archive; setting an edited
  // reply's text aside (it is then deleted instead).
  bool Swallowed(const std::string& call) {
    return call == "delete MESSINDX.$$$" || call == "delete MESSEDIT.$$$" ||
           call == "rename MESSINDX.$$$" ||  // done as delete and rename instead
           (call.rfind("delete work/", 0) == 0 && call != "delete work/VMBPACK.$$$") ||
           call == "rename " + RemovedText() ||
           (call.rfind("delete M", 0) == 0 && call != "delete " + store_name_);
  }

  // The text of the second stored reply, the one deleted or edited.
  std::string RemovedText() { return stored_texts_.size() > 1 ? stored_texts_[1] : ""; }

  std::vector<std::string> full_run_;
  bool seen_after_ = false;
  bool text_left_by_design_ = false;  // a text file that could not be deleted
  int duplicates_ = 0;
};

const Scenario kNewMessage = {"new message", Board::kFido, {}, {"line Hello there"},
                              " e1\rJane\rHi\rq"};
const Scenario kReplyWithQuote = {"reply with quote", Board::kFido, {kAnn}, {"line My answer"},
                                  " rRyqq"};
const Scenario kForwardFromReading = {"forward while reading", Board::kFido, {},
                                      {"line Have a look"}, " rF1\rJoe\ryqq"};
const Scenario kForwardStored = {"forward a stored reply", Board::kFido, {kAnn, kBob},
                                 {"line See below"}, " vf2\r1\rJoe\rq"};
const Scenario kNewMessageThenDelete = {"new message, then a delete", Board::kFido, {kAnn},
                                        {"line Hello there"}, " e1\rJane\rHi\rvd1\rq"};
const Scenario kDeleteStored = {"delete a stored reply", Board::kFido, {kAnn, kBob, kCid}, {},
                                " vd2\rq"};
const Scenario kEditStored = {"edit a stored reply", Board::kFido, {kAnn, kBob, kCid},
                              {"line Edited line"}, " ve2\rq"};
// The editor leaves no text: the import refuses the edit and the reply
// goes back as it was.
const Scenario kEditRefused = {"edit refused", Board::kFido, {kAnn, kBob, kCid}, {"keep 4"},
                               " ve2\rq"};
const Scenario kPackFido = {"pack a FidoNet packet", Board::kFido, {kAnn, kBob, kCid}, {}, " p"};
const Scenario kPackQwk = {"pack a QWK reply file", Board::kQwk, {kAnn, kBob, kCid}, {}, " p"};
const Scenario kQuit = {"quit with stored replies", Board::kFido, {kAnn, kBob}, {}, " q"};

TEST_F(StopAtEachCallTest, KilledWhileComposing) {
  for (const Scenario* s : {&kNewMessage, &kReplyWithQuote, &kForwardFromReading, &kForwardStored}) {
    KillAtEachCall(*s, Judge::kComposing);
  }
  // Three calls each: the save that clears the mark.
  EXPECT_EQ(duplicates_, 12);
  duplicates_ = 0;
  KillAtEachCall(kNewMessageThenDelete, Judge::kComposeThenDelete);
  EXPECT_EQ(duplicates_, 3);
}

TEST_F(StopAtEachCallTest, FailingWhileComposing) {
  for (const Scenario* s : {&kNewMessage, &kReplyWithQuote, &kForwardFromReading, &kForwardStored}) {
    FailEachCall(*s, Judge::kComposing);
  }
  FailEachCall(kNewMessageThenDelete, Judge::kComposeThenDelete);
}

TEST_F(StopAtEachCallTest, KilledWhileDeletingOrEditingAStoredReply) {
  KillAtEachCall(kDeleteStored, Judge::kDelete);
  KillAtEachCall(kEditStored, Judge::kEdit);
}

TEST_F(StopAtEachCallTest, FailingWhileDeletingOrEditingAStoredReply) {
  FailEachCall(kDeleteStored, Judge::kDelete);
  FailEachCall(kEditStored, Judge::kEdit);
}

// A refused edit never costs the reply, wherever the run stops.
TEST_F(StopAtEachCallTest, KilledOrFailingWhileARefusedEditIsPutBack) {
  KillAtEachCall(kEditRefused, Judge::kUnchanged);
  FailEachCall(kEditRefused, Judge::kUnchanged);
}

TEST_F(StopAtEachCallTest, KilledWhilePacking) {
  KillAtEachCall(kPackFido, Judge::kPack);
  KillAtEachCall(kPackQwk, Judge::kPack);
}

TEST_F(StopAtEachCallTest, FailingWhilePacking) {
  FailEachCall(kPackFido, Judge::kPack);
  FailEachCall(kPackQwk, Judge::kPack);
}

// Input that ends while the import asks a question ends the program: the
// message is imported at the next start, once, and the text copied before
// the question is not left behind without its record.
TEST_F(StopAtEachCallTest, InputEndingAtAnImportQuestion) {
  LayOut(Board::kFido);
  EditorScript({"line Hello there"});
  EXPECT_EQ(RunSession(" e2\rJane\rHi\r"), 0);
  EXPECT_NE(Output().find("Is this message private? "), std::string::npos) << Output();
  NextStartView next = NextStart("n q");
  ExpectCleanStart(next);
  EXPECT_EQ(next.replies, (std::vector<UserReply>{Reply("Jane", "Hi", "Hello there\r\n")}));
  ExpectNoOrphans(next);
}

// The same with the input's end taken as such: the reader shuts down as
// Q does, but keeps the pending mark, so the edit is still imported once
// at the next start.
TEST_F(StopAtEachCallTest, InputEndingAtAnImportQuestionKeepsTheMarkThroughTheShutDown) {
  LayOut(Board::kFido);
  EditorScript({"line Hello there"});
  keys_end_input_ = true;
  EXPECT_EQ(RunSession(" e2\rJane\rHi\r"), 0);
  keys_end_input_ = false;
  EXPECT_NE(Output().find("Is this message private? "), std::string::npos) << Output();
  EXPECT_FALSE(FileExists(store_name_));  // the empty store went, as at Q
  EXPECT_NE(ReadFile("VMBSTATE.VMB").find("E\r\n"), std::string::npos);
  NextStartView next = NextStart("n q");
  ExpectCleanStart(next);
  EXPECT_EQ(next.replies, (std::vector<UserReply>{Reply("Jane", "Hi", "Hello there\r\n")}));
  ExpectNoOrphans(next);
}

TEST_F(StopAtEachCallTest, OpensFailingAnywhere) {
  for (const Scenario* s : {&kNewMessage, &kReplyWithQuote, &kForwardStored}) {
    FailEachOpen(*s, Judge::kComposing);
  }
  FailEachOpen(kDeleteStored, Judge::kDelete);
  FailEachOpen(kEditStored, Judge::kEdit);
  FailEachOpen(kPackFido, Judge::kPack);
  FailEachOpen(kPackQwk, Judge::kPack);
}

TEST_F(StopAtEachCallTest, KilledOrFailingAtTheEnd) {
  KillAtEachCall(kQuit, Judge::kUnchanged);
  FailEachCall(kQuit, Judge::kUnchanged);
}

}  // namespace
