// The converter's program in a terminal, then the reader on what it wrote:
// the converted packet opens in QWK mode.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

namespace {

// The reader's editor and packer must exist; nothing here runs them.
const std::string kReaderSettings = "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n";

std::string Padded(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

class ConverterLoadTest : public ReaderTest {
 protected:
  // A QWK packet of one board, one conference and one message.
  void WriteSmallQwkPacket() {
    WriteFile("CONTROL.DAT",
                   "Test Board\r\nSpringfield\r\n555-1234\r\nJane Sysop\r\n0,MYBBS\r\n"
                   "06-15-1993,21:04:00\r\nJOHN SMITH\r\n\r\n0\r\n0\r\n0\r\n2\r\nChat\r\n");
    std::string header = Padded("", 128);
    header.replace(0, 8, "       1");
    header.replace(8, 13, "06-15-9321:04");
    header.replace(21, 25, Padded("JOHN SMITH", 25));
    header.replace(46, 25, Padded("JANE DOE", 25));
    header.replace(71, 25, Padded("Hello there", 25));
    header.replace(116, 6, "2     ");
    header[123] = 2;
    header[124] = 0;
    std::string text = Padded("Hi John, welcome to the board.\xe3", 128);
    WriteFile("MESSAGES.DAT", Padded("Produced by a test", 128) + header + text);
  }
  // Runs the converter in the test directory; returns its exit code.
  int RunConverterProgram() {
    PtySession pty;
    EXPECT_TRUE(pty.Start(VEMBA_CONVERTER_BIN, {}, dir_));
    const int code = pty.WaitExit(60000);
    converter_output_ = pty.Output();
    return code;
  }
  std::string converter_output_;
};

TEST_F(ConverterLoadTest, ConvertedPacketOpensInQwkMode) {
  WriteSmallQwkPacket();
  WriteFile("DEFAULTS.VMB", kReaderSettings);
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_;
  EXPECT_NE(converter_output_.find("VEMBQWK 0.10"), std::string::npos);
  EXPECT_NE(converter_output_.find("    1 Chat       From: Jane Doe"), std::string::npos) << converter_output_;

  PtySession reader;
  ASSERT_TRUE(reader.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(reader.WaitFor("Press a key")) << reader.Output();
  const std::string welcome = reader.Output();
  EXPECT_NE(welcome.find("VEMBQWK 0.10 - QWK to KOB converter"), std::string::npos) << welcome;
  EXPECT_NE(welcome.find("User: John Smith on MYBBS"), std::string::npos) << welcome;
  EXPECT_EQ(welcome.find("Origin"), std::string::npos) << welcome;
  reader.Send(" ");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, welcome.size())) << reader.Output();
  const size_t menu = reader.Output().size();
  EXPECT_EQ(reader.Output().find("(N)etmail enter", welcome.size()), std::string::npos);
  reader.Send("r");
  ASSERT_TRUE(reader.WaitFor("(H)elp", kPtyTimeoutMs, menu)) << reader.Output();
  const std::string shown = reader.Output().substr(menu);
  EXPECT_NE(shown.find("Message #:  1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Group:  Chat (2)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Hi John, welcome to the board."), std::string::npos) << shown;
  // Taken before the key is sent: the answer may already be read by then.
  const size_t before_menu = reader.Output().size();
  reader.Send("q");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, before_menu)) << reader.Output();
  reader.Send("q");
  EXPECT_EQ(reader.WaitExit(), 0) << reader.Output();
}

TEST_F(ConverterLoadTest, RealSynchronetPacketOpensInTheReader) {
  const std::string shared = SharedDir();
  if (shared.empty()) GTEST_SKIP() << "shared/realdata is absent: real QWK packet not tested";
  WriteFile("DEFAULTS.VMB", kReaderSettings + "QWKIN\r\n" + shared + "/realdata/synchronet-hispamsx/\r\n");
  ASSERT_EQ(RunConverterProgram(), 0) << converter_output_.substr(0, 2000);
  EXPECT_NE(converter_output_.find(" 2037 DOVE-Net S From: "), std::string::npos);

  PtySession reader;
  ASSERT_TRUE(reader.Start(VEMBA_READER_BIN, {}, dir_));
  ASSERT_TRUE(reader.WaitFor("Press a key")) << reader.Output();
  const std::string welcome = reader.Output();
  EXPECT_NE(welcome.find("Filesize: 2037"), std::string::npos) << welcome;
  EXPECT_NE(welcome.find("User: Tbytecreator on HISPAMSX"), std::string::npos) << welcome;
  EXPECT_EQ(welcome.find("Origin"), std::string::npos) << welcome;
  reader.Send(" ");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, welcome.size())) << reader.Output();
  const size_t menu = reader.Output().size();
  reader.Send("r");
  // The first message is longer than a page: "q" at its "<more>" goes back
  // to the menu.
  ASSERT_TRUE(reader.WaitFor("Group:  Mailing [E (2001)", kPtyTimeoutMs, menu)) << reader.Output().substr(menu);
  ASSERT_TRUE(reader.WaitFor("<more>", kPtyTimeoutMs, menu)) << reader.Output().substr(menu);
  // Taken before the key is sent: the answer may already be read by then.
  const size_t before_menu = reader.Output().size();
  reader.Send("q");
  ASSERT_TRUE(reader.WaitFor("(Q)uit", kPtyTimeoutMs, before_menu)) << reader.Output();
  reader.Send("q");
  EXPECT_EQ(reader.WaitExit(), 0) << reader.Output();
}

// The converter's own refusals end with 0, a run-time error with its number,
// its plain text coming before the report.
TEST_F(ConverterLoadTest, FailuresEndWithTheirExitCodes) {
  ASSERT_EQ(RunConverterProgram(), 0);
  EXPECT_NE(converter_output_.find("Can't open CONTROL.DAT"), std::string::npos) << converter_output_;

  WriteSmallQwkPacket();
  WriteFile("DEFAULTS.VMB", "DRIVE\r\nnodir/\r\n");
  ASSERT_EQ(RunConverterProgram(), 3) << converter_output_;
  const size_t text = converter_output_.find("Path not found.");
  ASSERT_NE(text, std::string::npos) << converter_output_;
  const size_t report = converter_output_.find("3", text + 15);
  EXPECT_NE(report, std::string::npos) << converter_output_;
}

}  // namespace
