// Whole reader sessions run in-process against a packet laid out in code,
// stopped at a chosen file call, either by an injected failure or by a
// forked child that dies there the way a killed program does; then the
// next start is run and what it finds is read back through the reader's
// own reply store.
//
//   LayOut(Board::kFido, {Reply("Ann", "One", "text")});
//   std::vector<std::string> calls;
//   bool killed = RunKilledAtCall(3, [&] { RunSession(" e1\rJane\rHi\rq"); }, calls);
//   NextStartView next = NextStart();  // (tests/support/stop_at_call.h)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/support/reader_test.h"
#include "tests/support/stop_at_call.h"

// A stored reply as the user knows it.
struct UserReply {
  std::string to, subject, text;
  bool operator==(const UserReply& other) const {
    return to == other.to && subject == other.subject && text == other.text;
  }
};

// What a start after the stop finds, once it has run to its menu and quit.
struct NextStartView {
  int exit_code = -1;
  std::string output;
  std::string report;                    // standard error of the run
  bool store_loads = false;              // OpenReplyFile + ReplyCount + ReadReply of each
  std::vector<UserReply> replies;        // in record order
  std::vector<std::string> dangling;     // records whose reply text file is missing
  std::vector<std::string> orphans;      // reply text files no record names
  std::string state;                     // VMBSTATE.VMB afterwards
};

enum class Board { kFido, kQwk };

class SessionTest : public ReaderTest {
 protected:
  // Empties the directory, then writes the packet of `board` (area 1 takes
  // public messages only, so no import asks a question; in a FidoNet packet
  // area 2 takes both, so the import asks "Is this message private? "),
  // DEFAULTS.VMB with
  // the scripted editor, the copying packer, FASTDRIVE work/ and PACKTO
  // out/, and stores `replies` through the reader's reply store (their text
  // files in `stored_texts_`).
  void LayOut(Board board, const std::vector<UserReply>& replies = {});
  // The scripted editor's commands for its next runs (tests/tools/fake_editor),
  // in FASTDRIVE beside the prepared message.
  void EditorScript(const std::vector<std::string>& lines);

  // One session with `keys`; returns its exit code (0 for a planned end),
  // with what it wrote to standard error in `report`.
  int RunSession(const std::string& keys, std::string* report = nullptr);
  // When set, the keys running out count as the end of standard input.
  bool keys_end_input_ = false;
  // The next start: the reader with `keys` (welcome screen, menu, quit),
  // then the reply store loaded again.
  NextStartView NextStart(const std::string& keys = " q");

  // The files of the FASTDRIVE and PACKTO directories.
  std::vector<std::string> WorkFiles();
  std::vector<std::string> OutFiles();

  Board board_ = Board::kFido;
  std::string store_name_;                // the reply file of the packet's user
  std::vector<std::string> stored_texts_; // the text files of the replies laid out
};

// A reply made in code.
UserReply Reply(const std::string& to, const std::string& subject, const std::string& text);

// The messages (To, Subject, text without control lines) of a FidoNet
// packet; false when the packet is not complete (cut short, or anything
// after its closing zero word).
bool ReadFidoPacket(const std::string& bytes, std::vector<UserReply>& messages);
// The same for a QWK reply message file: block 0, then each reply's header
// and the blocks its count gives, nothing else.
bool ReadQwkMessageFile(const std::string& bytes, std::vector<UserReply>& messages);

// A multiset comparison of replies, order ignored.
bool SameReplies(std::vector<UserReply> a, std::vector<UserReply> b);
std::string Describe(const std::vector<UserReply>& replies);
// The index of the first call equal to `call` (-1 when none).
int IndexOf(const std::vector<std::string>& calls, const std::string& call);
