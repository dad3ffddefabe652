// Shared steps of the whole-cycle tests: the demo packets laid out in a
// fresh directory, the built reader run in a pseudo-terminal with the
// scripted editor and the real zip as packer, and the archives it leaves
// opened with unzip.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/composing_e2e.h"
#include "tests/support/command_output.h"
#include "tests/support/crashmail_peer.h"
#include "tests/support/qwk_builder.h"

// The lines of a CR LF text (a last line without its end is kept).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// One reply of a QWK reply message file, taken apart.
struct QwkReply {
  std::string header;              // the 128-byte header block
  std::vector<std::string> lines;  // the text split at E3h
  std::string fill;                // what follows the last E3h
};

// Splits the message file into its replies; false (with a note) when the
// block counts do not add up.
inline bool ParseQwkReplies(const std::string& bytes, std::vector<QwkReply>& replies,
                            std::string& note) {
  if (bytes.size() % 128 != 0 || bytes.size() < 128) {
    note = "length " + std::to_string(bytes.size()) + " is no whole number of blocks";
    return false;
  }
  for (size_t at = 128; at < bytes.size();) {
    QwkReply reply;
    reply.header = bytes.substr(at, 128);
    const std::string count = reply.header.substr(116, 6);
    const long blocks = atol(count.c_str());
    if (blocks < 2 || at + static_cast<size_t>(blocks) * 128 > bytes.size()) {
      note = "block count \"" + count + "\" at offset " + std::to_string(at);
      return false;
    }
    const std::string text = bytes.substr(at + 128, (blocks - 1) * 128);
    size_t start = 0;
    for (size_t end; (end = text.find('\xE3', start)) != std::string::npos; start = end + 1) {
      reply.lines.push_back(text.substr(start, end - start));
    }
    reply.fill = text.substr(start);
    replies.push_back(reply);
    at += static_cast<size_t>(blocks) * 128;
  }
  return true;
}

class CycleTest : public ComposingE2eTest {
 protected:
  // DEFAULTS.VMB as a user of the demo would write it: the scripted editor,
  // zip as the packer, work/ for the prepared message and outgoing packets,
  // out/ for the archive, and `extra`.
  void CycleSettings(const std::string& extra) {
    ASSERT_EQ(mkdir("work", 0755), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
    WriteFile("DEFAULTS.VMB", "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) +
                                  "/fake_editor $1\r\nPACKER\r\nzip $1 $2\r\n"
                                  "FASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\n" + extra);
  }

  // Runs a demo generator into the test directory.
  void MakeDemo(const std::string& generator) {
    std::string command = "'" + generator + "' '" + dir_ + "'";
    ASSERT_EQ(system(command.c_str()), 0) << command;
  }

  // Starts the reader; the editor takes its script from EDITSCRIPT.TXT here.
  void StartReaderHere() {
    session_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_, "",
                            {"FAKE_EDITOR_SCRIPT=" + dir_ + "/EDITSCRIPT.TXT"}));
  }

  // Runs the converter here in a terminal; its exit code.
  int RunConverter(std::string& output) {
    PtySession converter;
    EXPECT_TRUE(converter.Start(VEMBA_CONVERTER_BIN, {}, dir_));
    int code = converter.WaitExit(60000);
    output = converter.Output();
    return code;
  }

  // What reached the screen from `from` on, the terminal's own LF to CR LF
  // translation taken out again.
  std::string Screen(size_t from) {
    std::string text = Since(from);
    for (size_t at; (at = text.find("\r\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }

  // Waits until `a` or `b` arrives at or after `from`; which one, or "".
  std::string WaitForEither(const std::string& a, const std::string& b, size_t from) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPtyTimeoutMs);
    for (;;) {
      const std::string& out = pty().Output();
      size_t at_a = out.find(a, from), at_b = out.find(b, from);
      if (at_a != std::string::npos || at_b != std::string::npos) return at_a < at_b ? a : b;
      if (std::chrono::steady_clock::now() > deadline || !pty().Running()) return "";
      pty().WaitFor(a, 1, from);  // returns at once when `a` comes
    }
  }

  // Pages to the end of the message on screen: Space at every "<more>",
  // until the reading prompt shows.  False when neither came.
  bool PageToPrompt(size_t from) {
    for (;;) {
      std::string seen = WaitForEither("<more>", "(H)elp:", from);
      if (seen != "<more>") {
        if (seen.empty()) ADD_FAILURE() << "neither <more> nor the prompt in:\n" << Screen(from);
        return !seen.empty();
      }
      from = pty().Output().find("<more>", from) + 6;
      if (!pty().Send(" ")) return false;
    }
  }

  // The names an archive holds, one a line, as unzip lists them.
  static std::string ArchiveListing(const std::string& archive) {
    return CommandOutput("unzip -Z1 '" + archive + "' 2>&1");
  }
};
