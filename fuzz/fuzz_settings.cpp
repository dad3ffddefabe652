// DEFAULTS.VMB as the reader reads it: the first pass before the user file,
// the second with the board's address (ORIGIN entries), each setting within
// its bounds afterwards, and the settings put to use where that needs no
// screen: the editor and packer command lines and the quote header.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/reply_quote.h"
#include "reader/external_programs.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"
#include "reader/settings.h"

namespace {

void CheckSettings(const ReaderSettings& s) {
  FuzzCheck(s.screen <= 255, "SCREEN within 255");
  FuzzCheck(s.max_quote >= 32, "MAXQUOTE at least 32");
  for (const std::string* text : {&s.fast_drive, &s.drive, &s.editor, &s.packer, &s.pack_to})
    FuzzCheck(text->size() <= 4095, "directory and command settings within 4095");
  FuzzCheck(s.intro.size() <= 80, "INTRO within 80");
  FuzzCheck(s.origin.size() <= 80, "origin line within 80");
  FuzzCheck(s.origin.empty() || s.origin.compare(0, 11, " * Origin: ") == 0,
            "origin line labelled");
  for (int i = 1; i <= 9; ++i) FuzzCheck(s.sign[i].size() <= 75, "signature lines within 75");
  FuzzCheck(s.sign[0].empty(), "signature line 0 unused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const std::string settings_file = input.Parts(1)[0];
  BeginReaderInput("");
  WriteFixturePacket(FixturePacket());
  WriteFuzzFile("DEFAULTS.VMB", settings_file);
  const int code = RunUntilExit([] {
    ReadSettingsFile(g_settings, 0, 0);
    CheckSettings(g_settings);
    // The packet is read from the fixture's directory whatever DRIVE says,
    // so that no input can make the target look outside its directory.
    const std::string drive = g_settings.drive;
    g_settings.drive.clear();
    LocatePacket();
    LoadUserRecord();
    g_settings.drive = drive;
    ReadSettingsFile(g_settings, g_user.net, g_user.node);
    CheckSettings(g_settings);
    const std::string editor = ExpandCommand(g_settings.editor, "EDIT.VMB", "");
    const std::string packer = ExpandCommand(g_settings.packer, "ARCHIVE", "PACKET.PKT");
    // Nothing is cut, and each two-character placeholder gives at most its
    // value ("EDIT.VMB", "ARCHIVE", "PACKET.PKT").
    FuzzCheck(editor.size() <= 4 * g_settings.editor.size() &&
                  packer.size() <= 5 * g_settings.packer.size(),
              "command lines no longer than their placeholders give");
    const size_t width = QuoteLayoutFor(CurrentComposingContext()).width;
    FuzzCheck(width >= 32 && width <= 80, "quote width from 32 to 80");
    const std::string header =
        ExpandQuoteHeader(g_settings.intro, "John Smith", "Jane Doe", "15 Jun 93 21:04", "Hello");
    FuzzCheck(header.size() <= 255, "quote header within 255");
  });
  FuzzCheck(code == -1, "reading the settings never stops the reader");
  return 0;
}
