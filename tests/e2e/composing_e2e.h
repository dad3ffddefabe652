// Shared steps of the composing tests that drive the built reader in a
// pseudo-terminal with the scripted editor (tests/tools/fake_editor.cpp):
// a packet and settings in a fresh directory, keys typed at each prompt,
// and the reply store read back from disk.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/composing/reply_file.h"
#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

class ComposingE2eTest : public ReaderTest {
 protected:
  // DEFAULTS.VMB with the scripted editor, a packer that exists, and `extra`.
  void Settings(const std::string& extra = "") {
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) +
                                  "/fake_editor $1\r\nPACKER\r\n/bin/true $1 $2\r\n" + extra);
  }

  // The editor's commands, one section per run ("next" between runs).
  void EditorScript(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile("EDITSCRIPT.TXT", text);
  }

  void StartReader(const PacketBuilder& packet) {
    packet.Write(dir_);
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_));
  }
  // A new run of the reader in the same directory.
  void RestartReader() {
    session_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_));
  }

  // Types `keys` and waits until `text` arrives after them.
  bool Step(const std::string& keys, const std::string& text) {
    size_t from = pty().Output().size();
    if (!pty().Send(keys)) return false;
    bool seen = pty().WaitFor(text, kPtyTimeoutMs, from);
    if (!seen) {
      ADD_FAILURE() << "after typing \"" << keys << "\" no \"" << text << "\" in:\n" << Since(from);
    }
    return seen;
  }
  bool Expect(const std::string& text) {
    bool seen = pty().WaitFor(text, kPtyTimeoutMs);
    if (!seen) ADD_FAILURE() << "no \"" << text << "\" in:\n" << pty().Output();
    return seen;
  }
  std::string Since(size_t from) {
    const std::string& out = pty().Output();
    return from < out.size() ? out.substr(from) : std::string();
  }
  bool ToMenu() { return Expect("Press a key ") && Step(" ", "(Q)uit"); }

  void QuitFromMenu() {
    ASSERT_TRUE(pty().Send("q"));
    EXPECT_EQ(pty().WaitExit(), 0);
    EXPECT_TRUE(SameTerminalMode(pty().ModeBefore(), pty().ModeNow()))
        << TerminalModeDifference(pty().ModeBefore(), pty().ModeNow());
  }

  // The stored replies of the user at 2:250/107, from the file on disk.
  std::vector<ReplyRecord> StoredReplies(const std::string& name = "M002FA6B.VMB") {
    std::string bytes = ReadFile(name);
    std::vector<ReplyRecord> replies;
    for (size_t at = 192; at + 192 <= bytes.size(); at += 192) {
      replies.push_back(DecodeReplyRecord(bytes.substr(at, 192)));
    }
    return replies;
  }

  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  PtySession& pty() { return *session_; }

  std::unique_ptr<PtySession> session_ = std::make_unique<PtySession>();
};

// The date a reply gets in a normal packet: "05 Mar 96  14:07:09".
inline bool IsFidoDate(const std::string& date) {
  static const char kShape[] = "00 Aaa 00  00:00:00";
  if (date.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < date.size(); ++i) {
    char c = date[i], k = kShape[i];
    bool letter = (c | 32) >= 'a' && (c | 32) <= 'z';
    bool fits = k == '0' ? (c >= '0' && c <= '9') : (k | 32) == 'a' ? letter : c == k;
    if (!fits) return false;
  }
  return true;
}

inline bool IsSerial(const std::string& serial) {
  if (serial.size() != 8) return false;
  for (char c : serial) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
