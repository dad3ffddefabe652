// DOS wildcards over a directory: case-insensitive, regular files only,
// names as stored.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/support/reader_test.h"

namespace {

// Checks DOS pattern matching twice: first as a pure comparison of two strings, driven by a table,
// then through searches and deletions over real directory entries. The directory tests build a
// small tree with files, subdirectories and links whose names nearly match, and compare what the
// search returns or what is left on disk. Names are compared part by part around the last dot, so
// "X.VMB.BAK" has the extension BAK.
TEST(DosWildcardMatch, TableOfCases) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"AREAS?.KOB", "AREASQ.KOB", true},
      {"AREAS?.KOB", "areasq.kob", true},
      {"AREAS?.KOB", "AREAS.KOB", true},  // "?" also takes nothing at a part's end
      {"AREAS?.KOB", "AREASQQ.KOB", false},
      {"AREAS?.KOB", "AREASQ.KOBX", false},
      {"BAT?MAIL.KOB", "BATAMAIL.KOB", true},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "README", true},
      {"*", "A.B", false},
      {"M*.VMB", "M002FA6B.VMB", true},
      {"M*.VMB", "m002fa6b.vmb", true},
      {"M*.VMB", "M002FA6B.VMA", false},
      {"M*.VMB", "XM.VMB", false},
      {"*.VMB", "X.VMB.BAK", false},
      {"*.BAK", "X.VMB.BAK", true},
      {"FOO.*", "FOO", true},
      {"FOO.*", "FOO.TXT", true},
      {"FOO.*", "FOOD.TXT", false},
      {"*X.TXT", "ABC.TXT", true},  // what follows "*" in a part is of no account
      {"A?C", "abc", true},
      {"ABC", "ABCD", false},
      {"*.Q??", "PACKET.QWK", true},
      {"*.Q??", "PACKET.QW", true},
      {"*.Q??", "PACKET.QWKK", false},
      {"????????.KOB", "USERQ.KOB", true},
      {"????????.KOB", "mailqidx.kob", true},
      {"????????.KOB", "LONGERNAME.KOB", false},
      {"????????.NDX", "000.NDX", true},
      {"A?B.KOB", "A.KOB", false},
      {"\x8E.TXT", "\x84.TXT", false},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    // The pattern and name are printed because all rows share this one check.
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

class DirSearchTest : public ReaderTest {
 protected:
  // Directory order is unspecified, so results are sorted before comparing. The sort is by byte
  // value, which puts capitals first: "AREASQ.KOB" comes before "areasx.kob".
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DirSearchTest, FindsRegularFilesWithTheirStoredNames) {
  WriteFile("AREASQ.KOB", "");
  WriteFile("areasx.kob", "");
  WriteFile("AREASQQ.KOB", "");
  WriteFile("USERQ.KOB", "");
  mkdir("AREASD.KOB", 0755);
  // A link is judged by what it points to: AREASL leads to a file and is found, AREASM leads to a
  // directory and is not.
  ASSERT_EQ(symlink("USERQ.KOB", "AREASL.KOB"), 0);
  ASSERT_EQ(symlink("AREASD.KOB", "AREASM.KOB"), 0);
  EXPECT_EQ(Sorted(FindFiles("AREAS?.KOB")),
            (std::vector<std::string>{"AREASL.KOB", "AREASQ.KOB", "areasx.kob"}));
  // Left unsorted on purpose: both calls must take the entries in the same order for the first one
  // to agree.
  EXPECT_EQ(FindFirstFile("AREAS?.KOB"), FindFiles("AREAS?.KOB").front());
  EXPECT_EQ(FindFirstFile("SUMMARY?.KOB"), "");
  EXPECT_TRUE(FindFiles("SUMMARY?.KOB").empty());
}

TEST_F(DirSearchTest, FindFirstFileTakesAnyCaseAndNoDirectory) {
  WriteFile("defaults.vmb", "");
  // The directory is the only entry fitting "AREAS?.KOB", so the empty result below comes from its
  // type and not from its name.
  mkdir("AREASQ.KOB", 0755);
  EXPECT_EQ(FindFirstFile("DEFAULTS.VMB"), "defaults.vmb");
  EXPECT_EQ(FindFirstFile("AREAS?.KOB"), "");
  EXPECT_EQ(FindFirstFile("NOTHERE.VMB"), "");
}

TEST_F(DirSearchTest, DirectoryPrefixAndTextPrefix) {
  mkdir("in", 0755);
  WriteFile("in/AREASZ.KOB", "");
  WriteFile("in/xAREASY.KOB", "");
  WriteFile("AREASW.KOB", "");
  // Results carry no directory part; a caller that wants to open one has to put "in/" back in
  // front.
  EXPECT_EQ(FindFiles("in/AREAS?.KOB"), std::vector<std::string>{"AREASZ.KOB"});
  // A prefix not ending in "/" is put in front of the name.
  EXPECT_EQ(FindFiles("in/xAREAS?.KOB"), std::vector<std::string>{"xAREASY.KOB"});
  EXPECT_EQ(FindFiles(dir_ + "/in/AREAS?.KOB"), std::vector<std::string>{"AREASZ.KOB"});
  // Subdirectories are not entered, so in/AREASZ.KOB stays out of this result.
  EXPECT_EQ(FindFiles("AREAS?.KOB"), std::vector<std::string>{"AREASW.KOB"});
  EXPECT_TRUE(FindFiles("missing/AREAS?.KOB").empty());
}

TEST_F(DirSearchTest, DeleteMatchingFilesKeepsEverythingElse) {
  mkdir("q", 0755);
  WriteFile("q/a.ndx", "");
  WriteFile("q/B.NDX", "");
  WriteFile("q/c.txt", "");
  WriteFile("q/DOOR.ID", "");
  // This name fits "*.NDX" too, so its survival shows that deletion passes over directories.
  mkdir("q/d.ndx", 0755);
  DeleteMatchingFiles("q/*.NDX");
  DeleteMatchingFiles("q/NOTHERE.*");
  EXPECT_FALSE(FileExists("q/a.ndx"));
  EXPECT_FALSE(FileExists("q/B.NDX"));
  EXPECT_TRUE(FileExists("q/c.txt"));
  EXPECT_TRUE(FileExists("q/DOOR.ID"));
  EXPECT_TRUE(FileExists("q/d.ndx"));
  // A name without wildcards works as a pattern and still ignores case.
  DeleteMatchingFiles("q/door.id");
  EXPECT_FALSE(FileExists("q/DOOR.ID"));
}

}  // namespace
