// Shared steps of the reading tests that drive the built reader in a
// pseudo-terminal: a packet and settings in a fresh directory, keys typed,
// screens waited for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

class ReadingE2eTest : public ReaderTest {
 protected:
  // DEFAULTS.VMB with an editor and a packer that exist, plus `extra` lines.
  void Settings(const std::string& extra) {
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n" + extra);
  }

  // Starts the reader on the packet; `path` is its PATH ("" = the test's).
  void StartReader(const PacketBuilder& packet, const std::string& path = "") {
    packet.Write(dir_);
    ASSERT_TRUE(pty_.Start(VEMBA_READER_BIN, {}, dir_, path));
  }

  // Types `keys` and waits until `text` arrives after them.
  bool Step(const std::string& keys, const std::string& text) {
    size_t from = pty_.Output().size();
    if (!pty_.Send(keys)) return false;
    bool seen = pty_.WaitFor(text, kPtyTimeoutMs, from);
    if (!seen) ADD_FAILURE() << "after typing \"" << keys << "\" no \"" << text << "\" in:\n" << Since(from);
    return seen;
  }

  // Waits for `text` without typing.
  bool Expect(const std::string& text) {
    bool seen = pty_.WaitFor(text, kPtyTimeoutMs);
    if (!seen) ADD_FAILURE() << "no \"" << text << "\" in:\n" << pty_.Output();
    return seen;
  }

  // What reached the screen from `from` on, with the terminal's own output
  // translation (LF sent as CR LF) taken out again.
  std::string Since(size_t from) {
    const std::string& out = pty_.Output();
    std::string text = from < out.size() ? out.substr(from) : std::string();
    for (size_t at; (at = text.find("\r\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }

  // From the welcome screen's key to the main menu.
  bool ToMenu() { return Expect("Press a key ") && Step(" ", "(Q)uit"); }

  // Quits from the main menu and checks the clean end.
  void QuitFromMenu() {
    ASSERT_TRUE(pty_.Send("q"));
    EXPECT_EQ(pty_.WaitExit(), 0);
    EXPECT_TRUE(SameTerminalMode(pty_.ModeBefore(), pty_.ModeNow()))
        << TerminalModeDifference(pty_.ModeBefore(), pty_.ModeNow());
  }

  PtySession pty_;
};
