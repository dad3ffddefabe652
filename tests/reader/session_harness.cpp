/*
 * Runs whole reader sessions in the current directory and reads back what they leave there. LayOut
 * empties the directory and writes settings, a packet and stored replies for one kind of board, so
 * it comes first. RunSession then feeds keys to a session and returns its exit code, while
 * NextStart runs a further session and reports whether the reply store still loads and which texts
 * are missing or belong to no record. ReadFidoPacket and ReadQwkMessageFile turn outgoing files
 * into the same UserReply lists, which SameReplies compares.
 */
#include "tests/reader/session_harness.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "platform/console_device.h"
#include "platform/program_exit.h"
#include "reader/composing/reply_file.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/menu/startup.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"

namespace {

// Captures what is written to standard error (the run-time error report).
class StderrCapture {
 public:
  // Standard error is flushed before the switch, so text written earlier still goes to its old
  // target. If no temporary file can be made, standard error stays where it is and the captured
  // text is empty.
  StderrCapture() : file_(tmpfile()) {
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (file_) dup2(fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() { Release(); }
  // Works once: the first call puts standard error back and marks that with saved_ = -1. Later
  // calls, the destructor's included, just return the text already read.
  std::string Release() {
    if (saved_ < 0) return text_;
    // Text still in the buffer belongs to the capture, so it must go out before the descriptor is
    // switched back.
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    if (file_) {
      // The descriptor made by dup2 shares its position with file_, which therefore stands at the
      // end of what was written.
      rewind(file_);
      char buffer[512];
      size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, got);
      fclose(file_);
      file_ = nullptr;
    }
    return text_;
  }

 private:
  FILE* file_;
  int saved_ = -1;
  std::string text_;
};

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir promises no order, so the names are sorted to make lists comparable. A directory that
  // cannot be opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

// A zero-terminated text at `at`; false when the packet ends first.
bool TakeZeroText(const std::string& bytes, size_t& at, std::string& text) {
  size_t end = bytes.find('\0', at);
  if (end == std::string::npos) return false;
  text = bytes.substr(at, end - at);
  // Moves past the zero, to the start of the next field. On failure the position stays unchanged.
  at = end + 1;
  return true;
}

uint16_t Word(const std::string& bytes, size_t at) {
  // The low byte comes first. The casts to uint8_t keep a byte above 7Fh from becoming negative
  // and filling the high half with ones. The caller must have checked that both bytes exist.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               static_cast<uint8_t>(bytes[at + 1]) << 8);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

UserReply Reply(const std::string& to, const std::string& subject, const std::string& text) {
  return UserReply{to, subject, text};
}

void SessionTest::LayOut(Board board, const std::vector<UserReply>& replies) {
  board_ = board;
  ResetReaderState();
  // Deletes everything in the current directory except .printer, so this must only run inside a
  // test's own directory.
  for (const std::string& name : Listing(".")) {
    if (name != ".printer") std::filesystem::remove_all(name);
  }
  ASSERT_EQ(mkdir("work", 0755), 0);
  ASSERT_EQ(mkdir("out", 0755), 0);
  // Each setting is a line with its name followed by a line with its value. The packer merely
  // copies $2 to $1, so a "packed" file has the same bytes as its source.
  WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) +
                                "/fake_editor $1\r\nPACKER\r\n/bin/cp $2 $1\r\n"
                                "FASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\n");
  if (board == Board::kFido) {
    PacketBuilder packet;
    packet.User("JOHN SMITH").Board(2, 250, 107).Point(3, 250);
    packet.Area(0, "Local", "LOCAL").Area(1, "Chat", "CHAT").Area(2, "Both", "BOTH");
    packet.Access(0, 0x02).Access(1, 0x02).Access(2, 0x03);
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi there"});
    packet.Write(dir_);
  } else {
    PacketBuilder packet('Q');
    packet.ConverterUser("JOHN SMITH", "MYBBS");
    packet.Area(0, "Main", "Main").Area(1, "Chat", "Chat");
    packet.Access(0, 0x02).Access(1, 0x02);
    packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello").Body({"Hi there"});
    packet.Write(dir_);
  }
  stored_texts_.clear();
  LoadPacketTables();
  // The packet has to be loaded first, because the names of the reply files contain digits of the
  // user's address.
  store_name_ = ReplyFileName();
  if (replies.empty()) {
    ResetReaderState();
    return;
  }
  OpenReplyFile();
  for (const UserReply& reply : replies) {
    ReplyRecord record;
    record.to = reply.to;
    record.subject = reply.subject;
    record.date = board == Board::kFido ? "05 Mar 96  14:07:09" : "03-05-9614:07";
    record.serial = "313c4a8d";
    record.zone = -1;
    record.point = 1;
    record.area = 1;
    record.destination = board == Board::kFido ? "CHAT" : "Chat";
    record.text_stem = NewReplyTextName();
    // The text is written before the record that names it is appended, so the store does not point
    // to a text that is not there.
    WriteFile(record.text_stem + ".VMB", reply.text);
    stored_texts_.push_back(record.text_stem + ".VMB");
    AppendReply(record);
  }
  ShutReplyFile();
  // The session must start like a new program, with nothing left from the loading done here.
  ResetReaderState();
}

void SessionTest::EditorScript(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  WriteFile("work/EDITSCRIPT.TXT", text);
}

int SessionTest::RunSession(const std::string& keys, std::string* report) {
  ConsoleUseScript("");
  ScriptEndIsInputEnd(keys_end_input_);
  Keys(keys);
  ClearOutput();
  StderrCapture capture;
  int code = RunCaught([] { RunReaderSession(); });
  // Has to happen before the return: the destructor would restore standard error too, but the text
  // would be lost.
  std::string text = capture.Release();
  if (report) *report = text;
  return code;
}

NextStartView SessionTest::NextStart(const std::string& keys) {
  NextStartView view;
  view.exit_code = RunSession(keys, &view.report);
  view.output = Output();
  // The store as the reader loads it (the session has the user's address).
  std::vector<ReplyRecord> records;
  // -1 means that opening and reading ended without a stop. If a record stops the program,
  // store_loads is false and the records read before it are still examined below.
  view.store_loads = RunCaught([&] {
                       OpenReplyFile();
                       for (uint16_t k = 1, n = ReplyCount(); k <= n; ++k) {
                         records.push_back(ReadReply(k));
                       }
                     }) == -1;
  std::vector<std::string> stems;
  for (const ReplyRecord& record : records) {
    stems.push_back(record.text_stem + ".VMB");
    std::string text;
    if (DosReadWholeFile(record.text_stem + ".VMB", text) != 0) {
      view.dangling.push_back(record.text_stem);
      continue;
    }
    view.replies.push_back(UserReply{record.to, record.subject, text});
  }
  // Reply text names: "M" + two hex digits + the five address digits.
  const std::string store = ReplyFileName();
  for (const std::string& name : Listing(".")) {
    // The equal length also makes sure that substr(3) below cannot start past the end of the name.
    if (name.size() != store.size() || strcasecmp(name.c_str(), store.c_str()) == 0) continue;
    // Position 3 skips the "M" and the two hex digits, leaving the address digits and the ending
    // to compare with the store's own name. The | 32 turns an ASCII capital into its small letter:
    // 77 for M becomes 109 for m.
    if (strcasecmp(name.substr(3).c_str(), store.substr(3).c_str()) != 0 || (name[0] | 32) != 'm') {
      continue;
    }
    bool named = std::any_of(stems.begin(), stems.end(), [&](const std::string& stem) {
      return strcasecmp(stem.c_str(), name.c_str()) == 0;
    });
    if (!named) view.orphans.push_back(name);
  }
  ShutReplyFile();
  DosReadWholeFile("VMBSTATE.VMB", view.state);
  return view;
}

std::vector<std::string> SessionTest::WorkFiles() { return Listing("work"); }
std::vector<std::string> SessionTest::OutFiles() { return Listing("out"); }

// Accepts a packet only when it is complete: a 58-byte header with type 2 at offset 18, then the
// messages, then a zero word. On false the list may already hold the messages read before the
// fault.
bool ReadFidoPacket(const std::string& bytes, std::vector<UserReply>& messages) {
  messages.clear();
  if (bytes.size() < 58 + 2 || Word(bytes, 18) != 2) return false;
  size_t at = 58;
  for (;;) {
    if (at + 2 > bytes.size()) return false;
    uint16_t type = Word(bytes, at);
    // The closing zero word must be the last two bytes, so anything after it makes the packet
    // invalid.
    if (type == 0) return at + 2 == bytes.size();
    if (type != 2 || at + 14 > bytes.size()) return false;
    // Skips the message's type word and 12 more bytes of fixed fields. Five texts follow, of which
    // date and sender are read only to get past them.
    at += 14;
    std::string date, from, text;
    UserReply message;
    if (!TakeZeroText(bytes, at, date) || !TakeZeroText(bytes, at, message.to) ||
        !TakeZeroText(bytes, at, from) || !TakeZeroText(bytes, at, message.subject) ||
        !TakeZeroText(bytes, at, message.text)) {
      return false;
    }
    messages.push_back(message);
  }
}

bool ReadQwkMessageFile(const std::string& bytes, std::vector<UserReply>& messages) {
  messages.clear();
  if (bytes.size() < 128 || bytes.size() % 128 != 0) return false;
  // Block 0 is the file's own header and holds no message, so the count starts at 1.
  for (size_t block = 1; block * 128 < bytes.size();) {
    const std::string header = bytes.substr(block * 128, 128);
    if (static_cast<uint8_t>(header[122]) != 0xE1) return false;
    size_t count = 0;
    for (char c : Trimmed(header.substr(116, 6))) {
      if (c < '0' || c > '9') return false;
      count = count * 10 + static_cast<size_t>(c - '0');
    }
    // The count includes the header block. With a count of 3 at block 1, the text is the 256 bytes
    // from offset 256 and the next header is block 4. A count of 0 has to be refused, as the loop
    // would never move on.
    if (count < 1 || (block + count) * 128 > bytes.size()) return false;
    UserReply message;
    message.to = Trimmed(header.substr(21, 25));
    message.subject = Trimmed(header.substr(71, 25));
    // The text keeps the padding of its last block, so a caller must expect it to be longer than
    // what was typed.
    message.text = bytes.substr((block + 1) * 128, (count - 1) * 128);
    messages.push_back(message);
    block += count;
  }
  return true;
}

// Takes copies so that it can sort them. The order of the replies does not matter, but duplicates
// do: two equal replies do not match a single one.
bool SameReplies(std::vector<UserReply> a, std::vector<UserReply> b) {
  auto order = [](const UserReply& x, const UserReply& y) {
    return std::tie(x.to, x.subject, x.text) < std::tie(y.to, y.subject, y.text);
  };
  std::sort(a.begin(), a.end(), order);
  std::sort(b.begin(), b.end(), order);
  return a == b;
}

std::string Describe(const std::vector<UserReply>& replies) {
  std::string text = "{";
  for (const UserReply& r : replies) text += " [" + r.to + " / " + r.subject + "]";
  return text + " }";
}

int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
  // Gives the first of several equal calls, and -1 when there is none. A test of "before" has to
  // rule out -1, since it is smaller than any real position.
  auto found = std::find(calls.begin(), calls.end(), call);
  return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}
