// The import's helpers: the prepared-message line reader, the FidoNet
// address parser, the area lookup and the message serial.
#include <ctime>

#include "common/fido_address.h"
#include "platform/dos_file.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/message_serial.h"
#include "reader/composing/text_line.h"
#include "tests/composing/composing_fixture.h"

namespace {

// Checks four small helpers of the import on their own, mostly with tables of input and expected
// result. Line reader cases go through LinesOf, which passes the bytes through a real file; the
// address, area and serial cases call their function directly. The reader and the area lookup
// depend on global settings and the area table, so a test sets these before it calls.
class ImportHelpersTest : public ComposingTest {
 protected:
  // Returns the lines ReadTextLine gives until it reports the end, using the 8-bit setting in
  // force at the time of the call. It then reads once more, to check that the end is reported
  // again and that the line comes back empty.
  std::vector<std::string> LinesOf(const std::string& bytes) {
    WriteFile("T.TXT", bytes);
    DosFile file;
    MustOpenRead("T.TXT", file);
    std::vector<std::string> lines;
    std::string line;
    TextLineLosses losses;
    while (ReadTextLine(file, line, g_settings.eight_bit, losses)) lines.push_back(line);
    // The end stays the end.
    EXPECT_FALSE(ReadTextLine(file, line, g_settings.eight_bit, losses));
    EXPECT_EQ(line, "");
    DosClose(file);
    return lines;
  }
};

using LineList = std::vector<std::string>;

TEST_F(ImportHelpersTest, LineReaderKeepsPrintableTextAndExpandsTabs) {
  struct Case {
    const char* what;
    // A std::string rather than a C string, since one case holds a zero byte and needs its length
    // of 9 given explicitly.
    std::string bytes;
    // Tabs fill up to the next multiple of 8. In "abcde", tab, "f", tab, "!" the first tab stands
    // at column 5 and gives 3 blanks; f takes column 8, so the second stands at 9 and gives 7.
    // Text before a Ctrl-Z still counts as a line, but a Ctrl-Z at a line start gives none.
    LineList lines;
  } cases[] = {
      {"CR LF and LF alone end lines", "one\r\ntwo\nthree", {"one", "two", "three"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"a CR alone is dropped", "a\rb\r\n", {"ab"}},
      {"tab at 0 gives 8 blanks", "\tx\r\n", {"        x"}},
      {"tab after two letters", "ab\tc\r\n", {"ab      c"}},
      {"tab at 5 gives 3, at 8 gives 8", "abcde\tf\t!\r\n", {"abcde   f       !"}},
      {"kludge and quote-header bytes stay", "\x01MSGID: 1\r\n\x02In a\r\n",
       {"\x01MSGID: 1", "\x02In a"}},
      {"other controls go", std::string("a\x00\x03\x1b[1mb\x7f", 9) + "\r\n", {"a[1mb"}},
      {"8-bit bytes go without 8BIT", "caf\xE9!\r\n", {"caf!"}},
      {"Ctrl-Z ends the file", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z at a line start", "one\r\n\x1atwo\r\n", {"one"}},
      {"nothing at all", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
  }
}

TEST_F(ImportHelpersTest, LineReaderKeeps8BitBytesWith8Bit) {
  g_settings.eight_bit = true;
  // Byte 7Fh, dropped without the setting, is kept here along with the high bytes.
  EXPECT_EQ(LinesOf("caf\xE9 \x7f\xFF\r\n"), LineList({"caf\xE9 \x7f\xFF"}));
}

TEST_F(ImportHelpersTest, LineReaderHoldsLinesTo255Characters) {
  // The 45 characters beyond the limit are dropped and do not spill into the next line.
  EXPECT_EQ(LinesOf(std::string(300, 'x') + "\r\nnext\r\n"), LineList({std::string(255, 'x'), "next"}));
  // A tab near the limit fills only up to it.
  EXPECT_EQ(LinesOf(std::string(250, 'x') + "\tyz\r\n"),
            LineList({std::string(250, 'x') + std::string(5, ' ')}));
}

TEST_F(ImportHelpersTest, AddressesParseInTheirAcceptedForms) {
  struct Case {
    const char* text;
    bool good;
    // For refused texts these are just fillers and are not compared. The refused cases include
    // 65535 as net or node, not just 65536, and a trailing blank, although a leading blank or plus
    // sign is accepted.
    uint16_t zone, net, node, point;
  } cases[] = {
      {"2:250/107.3", true, 2, 250, 107, 3},
      {"2:250/107", true, 2, 250, 107, 0},
      {"250/107", true, 2, 250, 107, 0},
      {"250/107.3", true, 2, 250, 107, 3},
      {"1:234/56.7", true, 1, 234, 56, 7},
      {" 2:250/107", true, 2, 250, 107, 0},
      {"+3:+100/+1", true, 3, 100, 1, 0},
      {"2:250/107.3.4", true, 2, 250, 107, 3},
      {"2:250/107.", true, 2, 250, 107, 0},
      {"0:0/0", true, 0, 0, 0, 0},
      {"107", false, 0, 0, 0, 0},
      {"250", false, 0, 0, 0, 0},
      {"250/", false, 0, 0, 0, 0},
      {"2:250", false, 0, 0, 0, 0},
      {"2:250/", false, 0, 0, 0, 0},
      {"2:250/x7", false, 0, 0, 0, 0},
      {"2:250/107 ", false, 0, 0, 0, 0},
      {"2:250/107.x", false, 0, 0, 0, 0},
      {"-2:250/107", false, 0, 0, 0, 0},
      {"2:65536/1", false, 0, 0, 0, 0},
      {"2:65535/1", false, 0, 0, 0, 0},
      {"2:1/65535", false, 0, 0, 0, 0},
      {"2: /107", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"** ERROR **", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    FidoAddress a;
    // The 2 is the zone used when the text names none, so "250/107" gives zone 2 while
    // "1:234/56.7" keeps zone 1.
    EXPECT_EQ(ParseFidoAddress(c.text, 2, a), c.good) << c.text;
    if (!c.good) continue;
    EXPECT_EQ(a.zone, c.zone) << c.text;
    EXPECT_EQ(a.net, c.net) << c.text;
    EXPECT_EQ(a.node, c.node) << c.text;
    EXPECT_EQ(a.point, c.point) << c.text;
  }
}

TEST_F(ImportHelpersTest, AreasAreFoundByNameThenTagThenNumber) {
  AddArea(0, "Local", "LOCAL", 3);
  AddArea(3, "FIDO.CHAT", "FIDOCHAT", 2);
  AddArea(5, "12", "TWELVE", 2);  // a name that looks like a number
  AddArea(12, "Area twelve", "AREA12", 2);
  // "fido.chat" now fits the name of area 3 and the tag of area 20, which shows that names are
  // searched before tags.
  AddArea(20, "Chat", "FIDO.CHAT", 2);  // a tag equal to another area's name
  AddArea(21, std::string(36, 'L') + "xyz", "LONG", 2);
  struct Case {
    const char* text;
    // -1 means not found; 0 is a valid result, the area numbered 0. The text "12" gives 5, because
    // a name is tried before the number.
    int16_t area;
  } cases[] = {
      {"fido.chat", 3},  // the name wins over area 20's tag
      {"FIDOCHAT", 3},
      {"fidochat", 3},
      {"local", 0},
      {"12", 5},  // name before number
      {"twelve", 5},
      {"20", 20},
      {"  20", 20},
      {"+20", 20},
      {"0", 0},
      {"99", -1},
      {"7", -1},
      {"-1", -1},
      {"20 ", -1},
      {"20x", -1},
      {"", -1},
      {"Nowhere", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindArea(c.text), c.area) << c.text;
  }
  // Only the first 36 characters count, of the text and of the names.
  EXPECT_EQ(FindArea(std::string(36, 'l') + "abc"), 21);
}

TEST_F(ImportHelpersTest, SerialCountsSecondsSince1970) {
  struct Case {
    // The dates include leap days and 2038-01-19 03:14:08, which is 80000000h, one more than a
    // signed 32-bit count can hold.
    uint16_t year, month, day, hour, minute, second;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0},    {1996, 3, 5, 14, 7, 9},   {1972, 2, 29, 12, 0, 0},
      {1972, 3, 1, 0, 0, 0},    {1999, 12, 31, 23, 59, 59}, {2000, 2, 29, 1, 2, 3},
      {2038, 1, 19, 3, 14, 8},  {2099, 12, 31, 23, 59, 59},
  };
  ClockSnapshot clock;
  for (const Case& c : cases) {
    clock.year = c.year;
    clock.month = c.month;
    clock.day = c.day;
    clock.hour = c.hour;
    clock.minute = c.minute;
    clock.second = c.second;
    // The expected value comes from timegm, which reads the fields as UTC, so the test does not
    // depend on the local time zone. It wants years from 1900 and months from 0.
    struct tm t = {};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    char expected[16];
    snprintf(expected, sizeof expected, "%08llx", static_cast<unsigned long long>(timegm(&t)));
    EXPECT_EQ(MakeMessageSerial(clock), expected) << c.year << "-" << c.month << "-" << c.day;
  }
  clock.year = 1996;
  clock.month = 3;
  clock.day = 5;
  clock.hour = 14;
  clock.minute = 7;
  clock.second = 9;
  // A fixed value, independent of timegm: 9560 days and 50829 seconds make 826034829, which is
  // 313c4a8d in hex.
  EXPECT_EQ(MakeMessageSerial(clock), "313c4a8d");
  clock.year = 1970;
  clock.month = 1;
  clock.day = 1;
  clock.hour = clock.minute = clock.second = 0;
  // Zero is still padded to eight digits.
  EXPECT_EQ(MakeMessageSerial(clock), "00000000");
}

}  // namespace
