// A whole file in memory: mapped, read in where it cannot be mapped, given
// back in part, and a file cut short under its mapping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/dos_file.h"
#include "platform/file_map.h"
#include "tests/support/reader_test.h"

namespace {

class FileMapTest : public ReaderTest {
 protected:
  // Bytes of every value over several pages.
  static std::string Pages(size_t pages) {
    std::string bytes(pages * 4096, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + k / 4096);
    return bytes;
  }
  void Open(const std::string& name) { ASSERT_EQ(DosOpenRead(name, file_), 0); }
  void TearDown() override {
    if (file_.IsOpen()) DosClose(file_);
    ReaderTest::TearDown();
  }
  DosFile file_;
};

TEST_F(FileMapTest, AWholeFileIsMappedAndStaysReadableWhenGivenBack) {
  const std::string bytes = Pages(5) + "tail";
  WriteFile("DATA.BIN", bytes);
  Open("data.bin");  // the name regardless of case, as every open
  FileMap map;
  ASSERT_EQ(DosMapFile(file_, map), 0);
  ASSERT_NE(map.mapping, nullptr) << "a regular file is mapped, not copied";
  ASSERT_EQ(std::string(map.data, map.size), bytes);
  DosReleaseMapped(map, 100, 3 * 4096);
  DosReleaseMapped(map, 4 * 4096, 1 << 20);  // beyond the end: only what is there
  EXPECT_EQ(std::string(map.data, map.size), bytes);
  EXPECT_FALSE(FileMapWasCut(map));
  DosUnmapFile(map);
  EXPECT_EQ(map.data, nullptr);
  EXPECT_EQ(map.size, 0u);
}

// Another program cutting the file short: the lost bytes read as zeros
// instead of killing the program, and the map says so.
TEST_F(FileMapTest, AFileCutShortWhileMappedReadsZerosAndSaysSo) {
  const std::string bytes = Pages(4);
  WriteFile("DATA.BIN", bytes);
  Open("DATA.BIN");
  FileMap map;
  ASSERT_EQ(DosMapFile(file_, map), 0);
  ASSERT_EQ(truncate("DATA.BIN", 4096), 0);
  EXPECT_EQ(map.data[3 * 4096 + 5], '\0');
  EXPECT_EQ(map.data[2 * 4096], '\0');
  EXPECT_EQ(std::string(map.data, 4096), bytes.substr(0, 4096));
  EXPECT_TRUE(FileMapWasCut(map));
  // A new map of the same file starts clean.
  ASSERT_EQ(DosMapFile(file_, map), 0);
  EXPECT_EQ(map.size, 4096u);
  EXPECT_FALSE(FileMapWasCut(map));
}

// What cannot be mapped is read in whole: an empty file, a pipe.
TEST_F(FileMapTest, AnEmptyFileOrAPipeIsReadIn) {
  WriteFile("EMPTY.BIN", "");
  Open("EMPTY.BIN");
  FileMap map;
  ASSERT_EQ(DosMapFile(file_, map), 0);
  EXPECT_EQ(map.size, 0u);
  DosClose(file_);

  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  const std::string sent = Pages(3);
  Open("PIPE");
  // The writing end is open before the reading starts, so the reader meets
  // the pipe's end only when the writer closes it.
  const int fd = open("PIPE", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  fcntl(fd, F_SETFL, 0);
  std::thread writer([&] {
    size_t done = 0;
    while (done < sent.size()) {
      ssize_t n = write(fd, sent.data() + done, sent.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  });
  const int error = DosMapFile(file_, map);
  writer.join();
  ASSERT_EQ(error, 0);
  EXPECT_EQ(map.mapping, nullptr);
  EXPECT_EQ(std::string(map.data, map.size), sent);
}

TEST_F(FileMapTest, AnInjectedReadFaultFailsTheMap) {
  WriteFile("DATA.BIN", Pages(1));
  Open("DATA.BIN");
  FileMap map;
  InjectFault(FaultKind::kRead, 1, 100);
  EXPECT_EQ(DosMapFile(file_, map), 100);
  EXPECT_EQ(map.data, nullptr);
  ClearFaults();
  EXPECT_EQ(DosMapFile(file_, map), 0);
  EXPECT_EQ(map.size, 4096u);
}

}  // namespace
