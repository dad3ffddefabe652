// Every real QWK packet of the shared folder (made by BBS software nobody
// here wrote; read where it lies, skipped with a note when the folder is
// absent) goes through the whole cycle: vembqwk converts it, the reader
// loads it and pages through every message to its end, replies to the last
// and the first one and packs the replies with zip.  No step may report an
// error.
//
// Packets that come with a control file only get a message file made here
// with one message in each of their conferences.  The generator-qwknet
// control files lack the conference-number lines: the converter must refuse
// them cleanly, and their message files are then converted behind a
// control file made here from theirs with the numbers put in.
//
// The reader runs in-process with the scripted console (every page of two
// thousand messages in a terminal would be slow); the converter, the editor
// and zip are the built and installed programs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console_device.h"
#include "reader/menu/startup.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/e2e/cycle_e2e.h"

namespace {

namespace fs = std::filesystem;

const std::string kEditorLine = "Read to the end, and this reply comes from the cycle test.";

// The lines of a text file with LF or CR LF ends.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Trimmed(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// A control file's conferences: number and name lines after line 11.
struct ControlFile {
  std::vector<std::string> board;  // lines 1 to 11
  std::vector<std::string> rest;   // the lines after them
  int last = -1;                   // the count on line 11 (conferences - 1)
};

ControlFile ReadControlFile(const std::string& bytes) {
  ControlFile control;
  std::vector<std::string> lines = TextLines(bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    (k < 11 ? control.board : control.rest).push_back(lines[k]);
  }
  if (control.board.size() == 11) control.last = atoi(control.board[10].c_str());
  return control;
}

// A control file whose conference list lacks the number lines, repaired:
// conference k gets the number k in front of its name.
std::string WithConferenceNumbers(const ControlFile& control) {
  std::string text;
  for (const std::string& line : control.board) text += line + "\r\n";
  for (size_t k = 0; k < control.rest.size(); ++k) {
    if (static_cast<int>(k) <= control.last) text += std::to_string(k) + "\r\n";
    text += control.rest[k] + "\r\n";
  }
  return text;
}

// A message file with one message to the user in each conference of a
// control file that carries numbers.
std::string OneMessagePerConference(const ControlFile& control) {
  std::string out = Field("Made by the cycle test", 128);
  for (int k = 0; k <= control.last && static_cast<size_t>(2 * k + 1) < control.rest.size(); ++k) {
    const int conference = atoi(control.rest[2 * k].c_str());
    const std::string name = control.rest[2 * k + 1];
    std::string text = "A note in conference " + name + ".\xe3" + "Second line of the note.\xe3";
    const size_t blocks = (text.size() + 127) / 128;
    text.resize(blocks * 128, ' ');
    std::string h(128, ' ');
    h.replace(1, 7, Field(std::to_string(k + 1), 7));
    h.replace(8, 13, "01-11-2612:00");
    h.replace(21, 25, Field(control.board[6], 25));
    h.replace(46, 25, Field("CYCLE TESTER", 25));
    h.replace(71, 25, Field("Note " + std::to_string(conference), 25));
    h.replace(116, 6, Field(std::to_string(blocks + 1), 6));
    h[122] = '\xe1';
    h[123] = static_cast<char>(conference & 0xff);
    h[124] = static_cast<char>(conference >> 8);
    out += h + text;
  }
  return out;
}

// The folders of the shared packets: every one that holds a CONTROL.DAT.
std::vector<std::string> PacketFolders(const std::string& realdata) {
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(realdata)) {
    if (entry.is_regular_file() && entry.path().filename() == "CONTROL.DAT") {
      folders.push_back(entry.path().parent_path().string() + "/");
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Every escape sequence in what the terminal was sent is a plain colour,
// clear or cursor-home sequence; the rest is well-formed UTF-8.  Returns
// what is wrong, or "".
std::string TerminalSafetyFault(const std::string& sent) {
  for (size_t i = 0; i < sent.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(sent[i]);
    if (byte == 0x1b) {
      size_t end = i + 1;
      if (end < sent.size() && sent[end] == '[') {
        ++end;
        while (end < sent.size() &&
               (isdigit(static_cast<unsigned char>(sent[end])) || sent[end] == ';')) {
          ++end;
        }
      }
      const bool finished = end > i + 1 && end < sent.size();
      if (!finished || (sent[end] != 'm' && sent[end] != 'J' && sent[end] != 'H')) {
        return "escape sequence passed at " + std::to_string(i) + ": " + sent.substr(i, 12);
      }
      i = end;
    } else if (byte >= 0x80) {
      size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
      if (length == 0 || i + length > sent.size()) return "bad UTF-8 at " + std::to_string(i);
      for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(sent[i + k]) & 0xC0) != 0x80) {
          return "bad UTF-8 at " + std::to_string(i);
        }
      }
      i += length - 1;
    }
  }
  return "";
}

// A message that is answered: its sender, subject and conference.
struct Answered {
  std::string from, subject;
  uint16_t conference;
};

class RealPacketCycleTest : public CycleTest {
 protected:
  // The converter on the input in `in` (a directory ending in "/"), in
  // the packet's own directory `work`; its exit code.
  int Convert(const std::string& work, const std::string& in, std::string& output) {
    WriteFile(work + "/DEFAULTS.VMB", Settings(in));
    PtySession converter;
    EXPECT_TRUE(converter.Start(VEMBA_CONVERTER_BIN, {}, work));
    int code = converter.WaitExit(120000);
    output = converter.Output();
    return code;
  }

  std::string Settings(const std::string& in) {
    return "EDITOR\r\n" + std::string(VEMBA_TOOLS_DIR) +
           "/fake_editor $1\r\nPACKER\r\nzip -q $1 $2\r\nFASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\n"
           "QWKIN\r\n" + in + "\r\n";
  }

  // Converts the packet in `folder` into `work`; false when it could not.
  bool ConvertPacket(const std::string& folder, const std::string& work) {
    std::string output;
    const std::string in = work + "/in/";
    fs::create_directories(in);
    const ControlFile control = ReadControlFile(ReadFile(folder + "CONTROL.DAT"));
    if (!fs::exists(folder + "MESSAGES.DAT")) {
      // A control file alone: our message file behind it.
      fs::create_symlink(folder + "CONTROL.DAT", in + "CONTROL.DAT");
      WriteFile(in + "MESSAGES.DAT", OneMessagePerConference(control));
      const int code = Convert(work, in, output);
      EXPECT_EQ(code, 0) << output;
      return code == 0;
    }
    int code = Convert(work, folder, output);
    if (code == 0) return true;
    // Refused: only a control file without its number lines may be, and
    // cleanly, before anything is written.
    EXPECT_NE(folder.find("generator-qwknet"), std::string::npos) << output;
    EXPECT_NE(output.find("Invalid number in CONTROL.DAT line 12"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(work + "/AREASQ.KOB"));
    std::cout << "[ NOTE     ] " << folder
              << "CONTROL.DAT lists no conference numbers: refused; converting its "
                 "MESSAGES.DAT behind a control file with the numbers put in\n";
    fs::create_symlink(folder + "MESSAGES.DAT", in + "MESSAGES.DAT");
    WriteFile(in + "CONTROL.DAT", WithConferenceNumbers(control));
    code = Convert(work, in, output);
    EXPECT_EQ(code, 0) << output;
    return code == 0;
  }

  // The cycle for the packet in `folder`, worked in `work`.
  void Cycle(const std::string& folder, const std::string& work) {
    fs::create_directories(work + "/work");
    fs::create_directories(work + "/out");
    if (!ConvertPacket(folder, work)) return;

    // What the converter made: the messages, and the fields a reply to
    // the last and to the first one must carry.
    const std::string batch = ReadFile(work + "/BATQMAIL.KOB");
    const std::string index = ReadFile(work + "/MAILQIDX.KOB");
    size_t total = 0;
    while (total * 12 + 12 <= index.size() && Word(index, total * 12) != 0x1a1a) ++total;
    ASSERT_GT(total, 0u);
    std::vector<Answered> answered;
    for (size_t record : {total - 1, size_t{0}}) {
      const uint32_t offset = Word(index, record * 12 + 8) | Word(index, record * 12 + 10) << 16;
      const std::vector<std::string> header = CrLfLines(batch.substr(offset, 400));
      ASSERT_GE(header.size(), 3u);
      answered.push_back({Trimmed(header[1].substr(11, 25)), Trimmed(header[2].substr(11, 25)),
                          Word(index, record * 12 + 2)});
    }
    const std::string bbs_id = Trimmed(ReadFile(work + "/USERQ.KOB").substr(120, 8));
    size_t lines = 0;
    for (char c : batch) lines += c == '\n';

    // Welcome screen; every message, every page (Space at "<more>" and at
    // the prompt); a quoted reply to the last message; back to the menu;
    // a quoted reply to the first message; pack.
    ASSERT_EQ(chdir(work.c_str()), 0);
    WriteFile("work/EDITSCRIPT.TXT", "line " + kEditorLine + "\nnext\nline " + kEditorLine + "\n");
    ResetReaderState();
    ConsoleUseScript("");
    ClearOutput();
    Keys(" r" + std::string(total + lines / 20 + 10, ' ') + "ryn" + "q" + "rryn" + "q" + "p");
    const int code = RunCaught([] { RunReaderSession(); });
    const std::string out = Output();
    const bool exhausted = ScriptExhausted();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_FALSE(exhausted);

    const std::string of_total = "/" + std::to_string(total) + "]";
    size_t at = 0;
    for (size_t k = 1; k <= total; ++k) {
      at = out.find("\r[" + std::to_string(k) + of_total, at);
      ASSERT_NE(at, std::string::npos) << "message " << k << " was never reached";
      // Its display ran to its separator line, which came just before
      // (and the reset of the colours it set, if it set any).
      const size_t reset = out.compare(at - 4, 4, "\x1b[0m") == 0 ? 4 : 0;
      EXPECT_EQ(out.rfind("=-=-=-=-=-=-=\r\n", at), at - 15 - reset) << "message " << k;
    }
    for (const char* bad : {"Error in message format", "junking", "Junking", "Dos error",
                            "ERROR in packing messages.", "not availible"}) {
      EXPECT_EQ(out.find(bad), std::string::npos) << bad;
    }
    EXPECT_NE(out.find("Upload the file out/" + bbs_id + ".REP to the bulletin board."),
              std::string::npos)
        << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);

    // The reply archive: the message file with both replies.
    const std::string archive = work + "/out/" + bbs_id + ".REP";
    ASSERT_EQ(ArchiveListing(archive), "work/" + bbs_id + ".MSG\n");
    const std::string message_file = CommandOutput("unzip -p '" + archive + "'");
    EXPECT_EQ(message_file.substr(0, 128), Field(bbs_id, 128));
    std::vector<QwkReply> replies;
    std::string note;
    ASSERT_TRUE(ParseQwkReplies(message_file, replies, note)) << note;
    ASSERT_EQ(replies.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "reply to the last message" : "reply to the first message");
      const std::string& h = replies[k].header;
      EXPECT_EQ(h.substr(1, 7), Field(std::to_string(answered[k].conference), 7));
      EXPECT_EQ(Word(h, 123), answered[k].conference);
      EXPECT_EQ(h.substr(21, 25), Field(answered[k].from, 25));
      // "Re: " before the answered subject, once.
      const std::string& subject = answered[k].subject;
      const bool has_re = subject.size() >= 3 && (subject[0] == 'R' || subject[0] == 'r') &&
                          (subject[1] == 'E' || subject[1] == 'e') && subject[2] == ':';
      EXPECT_EQ(h.substr(71, 25), Field(has_re ? subject : "Re: " + subject, 25));
      const std::vector<std::string>& text = replies[k].lines;
      ASSERT_GE(text.size(), 3u);
      EXPECT_EQ(text[text.size() - 3], kEditorLine);
      EXPECT_EQ(text[text.size() - 2], "---");
      EXPECT_EQ(text[text.size() - 1], " * VEMBA QWK 1.60 *");
    }
  }
};

TEST_F(RealPacketCycleTest, EveryPacketConvertsLoadsReadsToTheEndRepliesAndPacks) {
  const std::string realdata = RealDataDir();
  if (realdata.empty()) GTEST_SKIP() << "shared/realdata is absent: no real QWK packet tested";
  if (FindPeerProgram("zip").empty() || FindPeerProgram("unzip").empty()) {
    GTEST_SKIP() << "zip or unzip is not installed (apt-get install zip unzip): no cycle";
  }
  const std::vector<std::string> folders = PacketFolders(realdata);
  ASSERT_FALSE(folders.empty());

  for (size_t n = 0; n < folders.size(); ++n) {
    SCOPED_TRACE(folders[n]);
    Cycle(folders[n], dir_ + "/packet" + std::to_string(n));
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
}

// The same packets in a terminal, with highlighting and kludge lines on:
// the built reader pages through every message, and what reaches the
// terminal is safe whatever the packets hold (live board traffic with ANSI
// cursor movements and CP 437 graphics).
TEST_F(RealPacketCycleTest, EveryPacketPagesThroughInATerminal) {
  const std::string realdata = RealDataDir();
  if (realdata.empty()) GTEST_SKIP() << "shared/realdata is absent: no real QWK packet tested";
  const std::vector<std::string> folders = PacketFolders(realdata);
  ASSERT_FALSE(folders.empty());
  for (size_t n = 0; n < folders.size(); ++n) {
    SCOPED_TRACE(folders[n]);
    const std::string work = dir_ + "/terminal" + std::to_string(n);
    fs::create_directories(work + "/work");
    fs::create_directories(work + "/out");
    if (!ConvertPacket(folders[n], work)) continue;
    // Highlighting and the kludge lines on: the most the screen shows.
    WriteFile(work + "/DEFAULTS.VMB", Settings("") + "HIGHLIGHT\r\nKLUDGES\r\n");
    const std::string index = ReadFile(work + "/MAILQIDX.KOB");
    size_t total = 0;
    while (total * 12 + 12 <= index.size() && Word(index, total * 12) != 0x1a1a) ++total;

    session_ = std::make_unique<PtySession>();
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, work));
    ASSERT_TRUE(ToMenu());
    const std::string of_total = "/" + std::to_string(total) + "]";
    size_t from = pty().Output().size();
    ASSERT_TRUE(pty().Send("r"));
    for (size_t k = 1; k <= total; ++k) {
      ASSERT_TRUE(PageToPrompt(from)) << "message " << k;
      const std::string counter = "[" + std::to_string(k) + of_total;
      ASSERT_TRUE(pty().WaitFor(counter, kPtyTimeoutMs, from)) << counter << "\n" << Screen(from);
      from = pty().Output().size();
      if (k < total) {
        ASSERT_TRUE(pty().Send(" "));
      }
    }
    ASSERT_TRUE(Step("q", "(Q)uit"));
    QuitFromMenu();
    const std::string fault = TerminalSafetyFault(pty().Output());
    EXPECT_EQ(fault, "");
  }
}

}  // namespace
