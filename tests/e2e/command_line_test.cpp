// The programs' command lines: --help and --version, and arguments they do
// not take refused with one line and exit status 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_session.h"
#include "tests/support/reader_test.h"

namespace {

class CommandLineE2e : public ReaderTest {
 protected:
  // Runs `program` with `args` through the shell, its output and errors in
  // files, in the test directory (which holds no packet); the exit code.
  int Run(const std::string& program, const std::string& args) {
    PtySession pty;
    EXPECT_TRUE(pty.Start("/bin/sh", {"-c", program + " " + args + " > OUT.TXT 2> ERR.TXT"}, dir_));
    const int code = pty.WaitExit();
    EXPECT_EQ(pty.Output(), "");
    out_ = ReadFile("OUT.TXT");
    err_ = ReadFile("ERR.TXT");
    return code;
  }
  std::string out_, err_;
};

TEST_F(CommandLineE2e, HelpAndVersion) {
  EXPECT_EQ(Run(VEMBA_READER_BIN, "--version"), 0);
  EXPECT_EQ(out_, "vemba 1.60\n");
  EXPECT_EQ(Run(VEMBA_READER_BIN, "--help"), 0);
  EXPECT_EQ(out_.compare(0, 43, "Usage: vemba [--pack | --help | --version]\n"), 0) << out_;
  EXPECT_NE(out_.find("--pack"), std::string::npos);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(Run(VEMBA_CONVERTER_BIN, "--version"), 0);
  EXPECT_EQ(out_, "vembqwk 0.10\n");
  EXPECT_EQ(Run(VEMBA_CONVERTER_BIN, "--help"), 0);
  EXPECT_EQ(out_.compare(0, 34, "Usage: vembqwk [--help | --version"), 0) << out_;
  // Neither looked for a packet or wrote a file.
  EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
  EXPECT_FALSE(FileExists("AREASQ.KOB"));
}

TEST_F(CommandLineE2e, ArgumentsNotTakenAreRefused) {
  const struct {
    const char* program;
    const char* args;
    const char* complaint;
  } cases[] = {
      {VEMBA_READER_BIN, "--paack", "vemba: unknown option '--paack' (vemba --help lists the options)\n"},
      {VEMBA_READER_BIN, "--pack now", "vemba: unexpected argument 'now' (vemba --help lists the options)\n"},
      {VEMBA_READER_BIN, "PACKET", "vemba: unknown option 'PACKET' (vemba --help lists the options)\n"},
      {VEMBA_CONVERTER_BIN, "--pack",
       "vembqwk: unknown option '--pack' (vembqwk --help lists the options)\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.program, c.args), 2) << c.args;
    EXPECT_EQ(err_, c.complaint);
    EXPECT_EQ(out_, "");
  }
}

}  // namespace
