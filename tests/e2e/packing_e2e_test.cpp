// Packing through the built reader in a terminal: "(P)ack the responses"
// with zip as the packer, for a FidoNet packet and for a converted QWK
// packet.  The program must end by itself with exit code 0.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "reader/composing/reply_file.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/support/command_output.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"
#include "tests/support/screen_check.h"

namespace {

bool HaveProgram(const char* name) {
  std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
  return system(command.c_str()) == 0;
}

class PackingE2eTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(mkdir("work", 0755), 0);
    ASSERT_EQ(mkdir("out", 0755), 0);
    WriteFile("DEFAULTS.VMB",
              "EDITOR\r\n/bin/true $1\r\nPACKER\r\nzip $1 $2\r\n"
              "FASTDRIVE\r\nwork/\r\nPACKTO\r\nout/\r\n");
  }

  // Writes the packet, then one stored reply in `area` with its text,
  // through the reader's own reply store.
  void StoreReply(const PacketBuilder& packet, const ReplyRecord& reply_fields,
                  const std::string& text) {
    packet.Write(dir_);
    LoadPacketTables();
    OpenReplyFile();
    ReplyRecord reply = reply_fields;
    reply.text_stem = NewReplyTextName();
    WriteFile(reply.text_stem + ".VMB", text);
    AppendReply(reply);
    reply_file_ = ReplyFileName();
    text_file_ = reply.text_stem + ".VMB";
    ShutReplyFile();
    ResetReaderState();
  }

  // Runs the reader: welcome screen, main menu, P; returns its exit code.
  int PackInReader() {
    PtySession pty;
    EXPECT_TRUE(pty.Start(VEMBA_READER_BIN, {}, dir_));
    EXPECT_TRUE(pty.WaitFor("Press a key")) << pty.Output();
    pty.Send(" ");
    EXPECT_TRUE(pty.WaitFor("(P)ack the responses")) << pty.Output();
    pty.Send("p");
    EXPECT_TRUE(pty.WaitFor("to the bulletin board.", 60000)) << pty.Output();
    int code = pty.WaitExit(60000);
    output_ = pty.Output();
    EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()));
    return code;
  }

  // Runs vemba --pack in a terminal with its standard output and error
  // kept in files; returns its exit code.  Nothing may reach the terminal.
  int PackFromTheCommandLine() {
    PtySession pty;
    EXPECT_TRUE(pty.Start("/bin/sh",
                          {"-c", std::string(VEMBA_READER_BIN) + " --pack > STDOUT.TXT 2> STDERR.TXT"},
                          dir_));
    int code = pty.WaitExit(60000);
    EXPECT_EQ(pty.Output(), "") << "the terminal was written to";
    EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()));
    errors_ = ReadFile("STDERR.TXT");
    return code;
  }

  std::string reply_file_, text_file_, output_, errors_;
};

// A reply of John Smith's in FIDOCHAT of a FidoNet packet.
PacketBuilder FidoPacketWithReply(ReplyRecord& reply, bool with_opening = true) {
  PacketBuilder packet;
  packet.User("JOHN SMITH").Board(2, 250, 107).Point(3, 250);
  packet.Area(0, "Local", "LOCAL").Area(1, "Fido Chat", "FIDOCHAT");
  if (with_opening) packet.Opening({"Welcome to the pipe board"});
  packet.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello");
  reply.to = "Jane Doe";
  reply.subject = "Re: Hello";
  reply.date = "05 Mar 96  14:07:09";
  reply.serial = "313c4a8d";
  reply.zone = -1;
  reply.point = 1;
  reply.area = 1;
  reply.destination = "FIDOCHAT";
  return packet;
}

TEST_F(PackingE2eTest, FidoRepliesIntoAZipArchive) {
  if (!HaveProgram("zip") || !HaveProgram("unzip")) GTEST_SKIP() << "zip or unzip is not installed";
  ReplyRecord reply;
  PacketBuilder packet = FidoPacketWithReply(reply, false);
  StoreReply(packet, reply, "Thanks for the note.\r\n");

  ASSERT_EQ(PackInReader(), 0) << output_;
  std::vector<std::string> archives = FindFiles("out/0000FF98.*");
  ASSERT_EQ(archives.size(), 1u) << output_;
  const std::string archive = "out/" + archives[0];
  EXPECT_EQ(archive.substr(archive.size() - 1), "1");  // the first packet of the day
  EXPECT_NE(output_.find("Upload the file " + archive + " to the bulletin board."),
            std::string::npos)
      << output_;

  // The archive holds the packet; the packet and the store are gone.
  std::string listing = CommandOutput("unzip -Z1 '" + archive + "'");
  ASSERT_EQ(listing.size(), std::string("work/XXXXXXXX.PKT\n").size()) << listing;
  EXPECT_EQ(listing.compare(0, 5, "work/"), 0);
  EXPECT_EQ(listing.compare(13, 5, ".PKT\n"), 0);
  std::string packet_bytes = CommandOutput("unzip -p '" + archive + "'");
  EXPECT_NE(packet_bytes.find("AREA:FIDOCHAT\r"), std::string::npos);
  EXPECT_NE(packet_bytes.find("Thanks for the note.\r"), std::string::npos);
  EXPECT_TRUE(FindFiles("work/*").empty());
  EXPECT_FALSE(FileExists(reply_file_));
  EXPECT_FALSE(FileExists(text_file_));
  EXPECT_EQ(ReadFile("VMBSTATE.VMB").substr(0, 1), "D");
}

TEST_F(PackingE2eTest, APipeDrivesTheReaderThroughPacking) {
  // Standard input is a pipe holding " p" (pass the welcome screen, pack);
  // the screen is still the terminal.  None of the script may be thrown
  // away as keys typed ahead.
  if (!HaveProgram("zip")) GTEST_SKIP() << "zip is not installed";
  ReplyRecord reply;
  PacketBuilder packet = FidoPacketWithReply(reply);
  StoreReply(packet, reply, "Sent from cron.\r\n");
  PtySession pty;
  ASSERT_TRUE(pty.Start("/bin/sh", {"-c", std::string("printf ' p' | exec ") + VEMBA_READER_BIN}, dir_));
  EXPECT_EQ(pty.WaitExit(60000), 0) << pty.Output();
  // The packing report is still on the screen with the final line.
  std::vector<std::string> archives = FindFiles("out/0000FF98.*");
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_TRUE(ScreenIs(pty.Screen(), {
                                         "Packing messages",
                                         "",
                                         "Packing message:   1",
                                         "    To: Jane Doe",
                                         "  Subj: Re: Hello",
                                         "  Area: FIDOCHAT",
                                         "",
                                         "",
                                         "Compressing replies",
                                         kAnyRow,  // the packer's own line
                                         "Upload the file out/" + archives[0] + " to the bulletin board.",
                                     }));
  EXPECT_FALSE(FileExists(text_file_));
  EXPECT_NE(pty.Output().find("Welcome to the pipe board"), std::string::npos);
  EXPECT_TRUE(SameTerminalMode(pty.ModeBefore(), pty.ModeNow()));
}

// vemba --pack, as cron runs it: no screen, no question, and an exit
// status that tells a packet written (0) from nothing stored (1) and from
// a failure (2 or more), each with one line on standard error.
TEST_F(PackingE2eTest, PackFromTheCommandLine) {
  if (!HaveProgram("zip") || !HaveProgram("unzip")) GTEST_SKIP() << "zip or unzip is not installed";
  ReplyRecord reply;
  PacketBuilder packet = FidoPacketWithReply(reply);
  StoreReply(packet, reply, "Packed by cron.\r\n");
  EXPECT_EQ(PackFromTheCommandLine(), 0) << errors_;
  std::vector<std::string> archives = FindFiles("out/0000FF98.*");
  ASSERT_EQ(archives.size(), 1u);
  EXPECT_EQ(errors_, "vemba: Upload the file out/" + archives[0] + " to the bulletin board.\n");
  EXPECT_NE(CommandOutput("unzip -p 'out/" + archives[0] + "'").find("Packed by cron.\r"), std::string::npos);
  EXPECT_FALSE(FileExists(reply_file_));

  EXPECT_EQ(PackFromTheCommandLine(), 1);
  EXPECT_EQ(errors_, "vemba: no replies are stored: nothing to pack\n");

  // A packer that fails: no archive, and the packet of the replies kept.
  StoreReply(packet, reply, "Packed again.\r\n");
  WriteFile("DEFAULTS.VMB", ReadFile("DEFAULTS.VMB") + "PACKER\r\n/bin/false $1 $2\r\n");
  EXPECT_EQ(PackFromTheCommandLine(), 2);
  const std::string failed = "vemba: nothing was packed: Your replies are in work/";
  EXPECT_EQ(errors_.compare(0, failed.size(), failed), 0) << errors_;
  EXPECT_EQ(std::count(errors_.begin(), errors_.end(), '\n'), 1) << errors_;
  EXPECT_EQ(FindFiles("out/0000FF98.*").size(), 1u);
  EXPECT_EQ(FindFiles("work/*.PKT").size(), 1u);
}

TEST_F(PackingE2eTest, QwkRepliesIntoARepArchive) {
  if (!HaveProgram("zip") || !HaveProgram("unzip")) GTEST_SKIP() << "zip or unzip is not installed";
  PacketBuilder packet('Q');
  packet.ConverterUser("JOHN SMITH", "MYBBS");
  packet.Area(0, "Main", "Main").Area(2, "Chat", "Chat");
  packet.Message(1, 2).To("John Smith").From("Jane Doe").Subject("Hello");
  ReplyRecord reply;
  reply.to = "Jane Doe";
  reply.subject = "Re: Hello";
  reply.date = "03-05-9614:07";
  reply.zone = -1;
  reply.point = 2;
  reply.area = 2;
  reply.destination = "Chat";
  StoreReply(packet, reply, "Thanks for the note.\r\n");

  ASSERT_EQ(PackInReader(), 0) << output_;
  EXPECT_NE(output_.find("Upload the file out/MYBBS.REP to the bulletin board."), std::string::npos)
      << output_;
  EXPECT_EQ(CommandOutput("unzip -Z1 out/MYBBS.REP"), "work/MYBBS.MSG\n");
  std::string message_file = CommandOutput("unzip -p out/MYBBS.REP");
  ASSERT_EQ(message_file.size(), 3u * 128);
  EXPECT_EQ(message_file.substr(0, 6), "MYBBS ");
  EXPECT_EQ(message_file.substr(128 + 1, 7), "2      ");
  EXPECT_EQ(message_file.substr(256, 21), "Thanks for the note.\xE3");
  EXPECT_TRUE(FindFiles("work/*").empty());
  EXPECT_FALSE(FileExists(reply_file_));
  EXPECT_FALSE(FileExists(text_file_));
}

}  // namespace
