// The unpacked QWK files are read only as regular files within their size
// limits: a link to a device, a FIFO or a file larger than any packet's
// ends the run with one line before anything is read from it, and a QWKIN
// naming a FIFO or a device is refused as such.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "converter/qwk_limits.h"
#include "tests/converter/qwk_fixture.h"

namespace {

const char* const kWrittenNames[] = {"AREASQ.KOB",   "USERQ.KOB",   "MAILQIDX.KOB", "BATQMAIL.KOB",
                                     "SUMMARYQ.KOB", "QWKNUMQ.KOB", "AREASQ.$$$",   "USERQ.$$$",
                                     "MAILQIDX.$$$", "BATQMAIL.$$$", "SUMMARYQ.$$$", "QWKNUMQ.$$$", "BULLETQ.KOB", "BULLETQ.$$$"};

class QwkInputFilesTest : public ConverterTest {
 protected:
  void WriteInput() {
    WriteSmallControl();
    QwkMessage m;
    m.text = "Hello\xe3";
    WriteFile("MESSAGES.DAT", MessagesDat({m}));
  }
  // Runs the converter: exit code 0, `line` last, nothing written.
  void ExpectRefused(const std::string& line) {
    console_.clear();
    EXPECT_EQ(Run(), 0);
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), line) << console_;
    for (const char* name : kWrittenNames) EXPECT_FALSE(FileExists(name)) << name;
  }
  // `name` replaced by a symbolic link to `target`.
  void LinkInPlaceOf(const std::string& name, const std::string& target) {
    unlink(name.c_str());
    ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
  }
  // `name` replaced by a sparse file of `size` bytes, which takes no room.
  void SparseInPlaceOf(const std::string& name, uint64_t size) {
    unlink(name.c_str());
    WriteFile(name, "");
    ASSERT_EQ(truncate(name.c_str(), static_cast<off_t>(size)), 0) << name;
  }
};

// Each of the three files as a link to an endless device and as a FIFO no
// one writes: refused at once (they used to fill memory, spin or wait).
TEST_F(QwkInputFilesTest, DevicesAndFifosAreRefusedAsWhatTheyAre) {
  for (const char* name : {"CONTROL.DAT", "MESSAGES.DAT", "HEADERS.DAT"}) {
    SCOPED_TRACE(name);
    WriteInput();
    LinkInPlaceOf(name, "/dev/zero");
    ExpectRefused(std::string(name) + " is a device, not a file");
    unlink(name);
    WriteInput();
    unlink(name);
    ASSERT_EQ(mkfifo(name, 0600), 0);
    ExpectRefused(std::string(name) + " is a FIFO, not a file");
    unlink(name);
  }
}

// One byte past its limit is refused with the limit named; a file at the
// limit is not refused for its size (it is read, and found damaged here,
// being all zeros).
TEST_F(QwkInputFilesTest, EachFileHasItsOwnSizeLimit) {
  struct Case {
    const char* name;
    uint64_t limit;
    const char* limit_text;
  } cases[] = {
      {"CONTROL.DAT", kMostControlDatSize, "1 MiB"},
      {"HEADERS.DAT", kMostHeadersDatSize, "256 MiB"},
      {"MESSAGES.DAT", kMostMessagesDatSize, "4 GiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteInput();
    SparseInPlaceOf(c.name, c.limit + 1);
    ExpectRefused(std::string(c.name) + " is too large: a QWK packet's " + c.name + " holds at most " +
                  c.limit_text);
    unlink(c.name);
  }
  WriteInput();
  SparseInPlaceOf("CONTROL.DAT", kMostControlDatSize);
  ExpectRefused("Error in BBS name field");
}

// A link to a regular file is a file like any other.
TEST_F(QwkInputFilesTest, LinksToRegularFilesAreRead) {
  ASSERT_EQ(mkdir("unpacked", 0755), 0);
  WriteSmallControl();
  QwkMessage m;
  m.text = "Linked\xe3";
  WriteFile("unpacked/MESSAGES.DAT", MessagesDat({m}));
  LinkInPlaceOf("MESSAGES.DAT", "unpacked/MESSAGES.DAT");
  EXPECT_EQ(Run(), 0) << console_;
  EXPECT_NE(ReadFile("BATQMAIL.KOB").find("Linked\r\n"), std::string::npos);
}

// QWKIN is a folder prefix or an archive: a FIFO or a device is neither,
// and says so rather than "Can't open CONTROL.DAT".
TEST_F(QwkInputFilesTest, QwkinNamingAFifoOrADeviceIsRefusedAsSuch) {
  WriteInput();
  ASSERT_EQ(mkfifo("in.fifo", 0600), 0);
  WriteFile("DEFAULTS.VMB", "QWKIN\r\nin.fifo\r\n");
  ExpectRefused("QWKIN is a FIFO, not a QWK packet: in.fifo");
  WriteFile("DEFAULTS.VMB", "QWKIN\r\n/dev/null\r\n");
  ExpectRefused("QWKIN is a device, not a QWK packet: /dev/null");
}

}  // namespace
