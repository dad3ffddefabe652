// Everything a busy board sent, as it sent it: shared/realdata's Synchronet
// packet HISPAMSX, zipped here as HISPAMSX.QWK, converted and read in the
// built reader.  Its ANSI art and coloured lines look on the screen exactly
// as the board's bytes look on an 80-column terminal.  Skipped with a note
// where the shared folder is absent.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/utf8_cp437.h"
#include "tests/e2e/cycle_e2e.h"
#include "tests/e2e/real_qwk_messages.h"
#include "tests/support/screen_check.h"
#include "tests/support/zip_writer.h"

namespace {

class BoardPacketTest : public CycleTest {
 protected:
  // Zips HISPAMSX as the board sends it and converts it here; false (the
  // test skips) when the shared folder is absent.
  bool ConvertHispamsx(const std::string& extra_settings = "") {
    const std::string realdata = RealDataDir();
    if (realdata.empty()) return false;
    const std::string real = realdata + "/synchronet-hispamsx/";
    messages_dat_ = ReadFile(real + "MESSAGES.DAT");
    EXPECT_EQ(mkdir("down", 0755), 0);
    EXPECT_TRUE(WriteZip("down/HISPAMSX.QWK", {{"CONTROL.DAT", ReadFile(real + "CONTROL.DAT")},
                                               {"MESSAGES.DAT", messages_dat_},
                                               {"HEADERS.DAT", ReadFile(real + "HEADERS.DAT")},
                                               {"DOOR.ID", ReadFile(real + "DOOR.ID")}}));
    CycleSettings("QWKIN\r\ndown/\r\n" + extra_settings);
    std::string converter;
    EXPECT_EQ(RunConverter(converter), 0) << converter.substr(0, 2000);
    return true;
  }

  // The reader on a terminal of `rows` rows of 80, resuming at message
  // `number` in all areas.
  void StartAt(uint16_t number, int rows) {
    WriteFile("VMBSTATE.VMB", "R" + std::to_string(number) + " -2\r\n");
    session_ = std::make_unique<PtySession>();
    pty().SetSize(rows, 80);
    ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_));
  }

  std::string messages_dat_;
};

// A plain line (no escape sequences) wider than the screen is not art: the
// packet keeps it wrapped after a word (a piece of at most 79 characters
// ending with the blank), where the terminal would cut the word at 80.
std::vector<std::string> PlainLinesWrapped(const std::vector<std::string>& lines) {
  std::vector<std::string> pieces;
  for (std::string rest : lines) {
    while (rest.find('\x1b') == std::string::npos && rest.size() > 80) {
      const size_t blank = rest.find_last_of(' ', 78);
      const size_t cut = blank == std::string::npos || blank == 0 ? 79 : blank + 1;
      pieces.push_back(rest.substr(0, cut));
      rest.erase(0, cut);
    }
    pieces.push_back(rest);
  }
  return pieces;
}

// The bytes of a message's text as a terminal gets them: its lines ended
// by CR LF, and CP 437 shown as its glyphs (the control bytes that do not
// act on the terminal included).
std::string AsTheTerminalGetsIt(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : PlainLinesWrapped(lines)) {
    for (char c : line) {
      const unsigned char byte = static_cast<unsigned char>(c);
      if (byte == 0x07 || byte == 0x0C) continue;
      if (byte >= 0x20 && byte < 0x7F) {
        out += c;
      } else if (byte == 0x1B || byte == '\r' || byte == '\b' || byte == '\t') {
        out += c;
      } else {
        AppendUtf8(out, Cp437CodePoint(byte));
      }
    }
    out += "\r\n";
  }
  return out;
}

// The characters of a rendered row, one per cell.
std::vector<uint32_t> Cells(const std::string& row) {
  std::vector<uint32_t> cells;
  for (size_t at = 0; at < row.size();) {
    uint32_t code = 0;
    const size_t length = DecodeUtf8(row, at, code);
    cells.push_back(length == 0 ? 0xFFFD : code);
    at += length == 0 ? 1 : length;
  }
  return cells;
}

// A message's text as the terminal shows its raw bytes, row by row, and the
// reader's screen below the header: the same characters in every row, and
// where a cell shows something (a character, a background), the same
// colours.  846 is a logo of cursor moves and colours whose widest line
// wraps over five rows, 892 a logo whose 262-byte line is 80 columns wide,
// 325 holds a coloured line of 66 columns.
TEST_F(BoardPacketTest, ArtAndColourLookAsTheBoardsBytesOnAnEightyColumnTerminal) {
  if (!ConvertHispamsx("SCREEN\r\n120\r\n")) GTEST_SKIP() << "shared/realdata is absent: HISPAMSX is not tested";
  const std::vector<RealMessage> messages = RealMessages(messages_dat_);
  ASSERT_EQ(messages.size(), 1880u);
  constexpr int kRows = 130;
  for (uint16_t number : {uint16_t{846}, uint16_t{892}, uint16_t{325}}) {
    SCOPED_TRACE("message " + std::to_string(number));
    StartAt(number, kRows);
    ASSERT_TRUE(Expect("(H)elp:"));
    const ScreenImage screen = pty().Screen();
    const ScreenImage board = RenderScreen(AsTheTerminalGetsIt(messages[number - 1].lines), kRows, 80);
    // The text begins after the header's empty line.
    int body = screen.FindRow("Received:");
    ASSERT_NE(body, -1) << screen.Dump();
    while (body < kRows && !screen.Row(body).empty()) ++body;
    ++body;
    int board_rows = kRows;
    while (board_rows > 0 && board.text[board_rows - 1].empty()) --board_rows;
    ASSERT_GT(board_rows, 1);
    ASSERT_LT(body + board_rows, kRows - 2) << "the message does not fit the screen";
    for (int row = 0; row < board_rows; ++row) {
      ASSERT_EQ(screen.Row(body + row), board.Row(row)) << "row " << row << "\n" << screen.Dump();
      const std::vector<uint32_t> cells = Cells(board.Row(row));
      for (int col = 0; col < 80; ++col) {
        const CellStyle& got = screen.styles[body + row][col];
        const CellStyle& want = board.styles[row][col];
        const bool blank = col >= static_cast<int>(cells.size()) || cells[col] == ' ';
        if (blank) {
          EXPECT_EQ(got.background, want.background) << "row " << row << " column " << col;
        } else {
          EXPECT_EQ(got, want) << "row " << row << " column " << col << "\n" << board.Row(row);
        }
      }
    }
    EXPECT_EQ(screen.Row(body + board_rows), "=-=-=-=-=-=-=") << screen.Dump();
    ASSERT_TRUE(Step("q", "(Q)uit"));
    QuitFromMenu();
  }
}

// Message 1's subject is 26 characters: the header shows it whole (the
// word that does not fit the field goes on the next line) and its text
// does not begin with the extended line that repeated it; names stand as
// the board wrote them.
TEST_F(BoardPacketTest, FullSubjectsAndNamesAsTheBoardWroteThem) {
  if (!ConvertHispamsx()) GTEST_SKIP() << "shared/realdata is absent: HISPAMSX is not tested";
  StartAt(1, 25);
  ASSERT_TRUE(Expect("<more>"));
  ScreenImage screen = pty().Screen();
  EXPECT_EQ(screen.Row(0), "      To:  HispaMSX                   Message #:  1 (488)") << screen.Dump();
  // A name in small letters only is capitalised.
  EXPECT_EQ(screen.Row(1).substr(0, 36), "    From:  Mdblanco.Br              ") << screen.Dump();
  EXPECT_EQ(screen.Row(2), " Subject:  [hispamsx] MSX                Status:  Public") << screen.Dump();
  EXPECT_EQ(screen.Row(3), "           Collections") << screen.Dump();
  EXPECT_EQ(screen.Row(4).substr(0, 13), "Received:  No") << screen.Dump();
  EXPECT_EQ(screen.Row(5), "");
  EXPECT_EQ(screen.Row(6), "MSX Game Collections in Action. Take a look:") << screen.Dump();
  EXPECT_EQ(screen.FindRow("Subject: [hispamsx]"), -1) << screen.Dump();
  ASSERT_TRUE(Step("q", "(Q)uit"));  // the key at <more> is the prompt's
  QuitFromMenu();
  // A call sign and a name in mixed case.
  for (const auto& [number, from] : {std::pair{222, "KJ5EKH"}, std::pair{857, "StingRay"}}) {
    StartAt(static_cast<uint16_t>(number), 25);
    ASSERT_TRUE(Expect("Message #:  " + std::to_string(number) + " ("));
    ASSERT_TRUE(ScreenShows(pty(), 1, 0, std::string("    From:  ") + from + " ")) << number;
    pty().Send("q");
    ASSERT_TRUE(Expect("(Q)uit"));
    QuitFromMenu();
  }
}

// 318 is answered by 324, 325 and 332: its header says so, "+" reaches the
// first, "]" the others, "[" and "-" lead back.
TEST_F(BoardPacketTest, EveryAnswerOfAThreadIsReached) {
  if (!ConvertHispamsx("SCREEN\r\n60\r\n")) GTEST_SKIP() << "shared/realdata is absent: HISPAMSX is not tested";
  StartAt(318, 70);
  ASSERT_TRUE(Expect("(H)elp:"));
  ASSERT_TRUE(ScreenShows(pty(), 0, 38, "Message #:  318 (8072)  308 See 324"));
  ASSERT_NE(pty().Screen().FindRow(" Answers:  3: 324, 325, 332"), -1) << pty().Screen().Dump();
  for (const auto& [key, number] : {std::pair{"+", 324}, std::pair{"]", 325}, std::pair{"]", 332},
                                    std::pair{"[", 325}, std::pair{"-", 318}}) {
    ASSERT_TRUE(Step(key, "Message #:  " + std::to_string(number) + " (")) << key;
    ASSERT_TRUE(Expect("(H)elp:"));
  }
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// Conferences 4015 and 4017 differ only after their 31st character: each
// list shows their names whole (36 characters), so they never look alike.
TEST_F(BoardPacketTest, AreaListsTellTheAreasApart) {
  if (!ConvertHispamsx()) GTEST_SKIP() << "shared/realdata is absent: HISPAMSX is not tested";
  session_ = std::make_unique<PtySession>();
  ASSERT_TRUE(pty().Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(ToMenu());
  const std::string baja = "DOVE-Net Synchronet Programming (Baj", c = "DOVE-Net Synchronet Programming (C/C";
  ASSERT_TRUE(Step("o", "Which area or (Q)uit? "));
  ScreenImage screen = pty().Screen();
  EXPECT_NE(screen.FindRow("4015 (  1) " + baja), -1) << screen.Dump();
  EXPECT_NE(screen.FindRow("4017 (433) " + c), -1) << screen.Dump();
  ASSERT_TRUE(Step("q", "(Q)uit"));
  // The list to write in holds every conference: page on until 4017.
  ASSERT_TRUE(Step("e", "Which area or (Q)uit? "));
  for (int page = 0; page < 10 && pty().Screen().FindRow("4017 *") == -1; ++page)
    ASSERT_TRUE(Step("+", "Which area or (Q)uit? "));
  screen = pty().Screen();
  EXPECT_NE(screen.FindRow("4015 *" + baja), -1) << screen.Dump();
  EXPECT_NE(screen.FindRow("4017 *" + c), -1) << screen.Dump();
  for (const std::string& row : screen.text) EXPECT_LT(row.size(), 80u) << row;
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
