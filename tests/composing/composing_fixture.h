// Shared fixture of the composing tests: a user at 2:250/107 named John
// Smith, an area table set up in code, the reply store open, and helpers to
// write the prepared message and read back what the import stored.
#pragma once

#include <string>
#include <vector>

#include "reader/composing/reply_file.h"
#include "reader/reader_state.h"
#include "tests/support/reader_test.h"

class ComposingTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    g_user.name = "John Smith";
    g_user.zone = 2;
    g_user.net = 250;
    g_user.node = 107;
  }

  void AddArea(int16_t number, const std::string& name, const std::string& tag,
               uint8_t access) {
    AreaEntry area;
    area.number = number;
    area.name = name;
    area.tag = tag;
    area.access = access;
    g_areas.push_back(area);
    if (tag == "NETMAIL") g_netmail_present = true;
  }

  // Lines joined with CR LF, each line ended.
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  void WriteEdit(const std::vector<std::string>& lines) { WriteFile("EDIT.VMB", Lines(lines)); }

  // The stored reply k and its text file's bytes.
  ReplyRecord Stored(uint16_t k) {
    return ReadReply(k);
  }
  std::string StoredText(uint16_t k) { return ReadFile(Stored(k).text_stem + ".VMB"); }

  void ExpectOutputStart(const std::string& start) {
    EXPECT_EQ(Output().substr(0, start.size()), start);
  }

  // The scripted editor, with the commands of its next run.
  void UseFakeEditor(const std::vector<std::string>& script) {
    g_settings.editor = std::string(VEMBA_TOOLS_DIR) + "/fake_editor $1";
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    WriteFile("EDITSCRIPT.TXT", text);
  }
};
