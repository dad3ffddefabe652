// Writes the seed corpus: a few valid inputs per fuzz target, made with the
// packet encoders and the fixture packet, into DIR/<target>/.
//
//   make_fuzz_seeds fuzz/corpus
//
// The files are named seed-<n>; inputs kept from findings live beside them
// under other names and are left alone.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/kob_format.h"
#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"

namespace {

// The corpus directory, taken from the command line by main before any seed function runs; Seed
// and ZipOf build their paths from it. Each seed function below shapes inputs for one target: it
// encodes or spells out the file contents, joins them with option bytes and keys where the target
// splits its input, and hands the result to Seed. The bytes are fixed in the code, so a seed's
// number within its target is its identity, and reusing a number overwrites the earlier seed.
std::string g_root;

// The result of mkdir is not looked at, because the directory is usually there from an earlier
// run; if it could not be made, opening the file fails and the stream test below ends the program.
// Only the last level is created, so g_root must exist first. Truncating makes a rerun replace a
// seed rather than leave the tail of a longer old one.
void Seed(const std::string& target, int n, const std::string& bytes) {
  const std::string dir = g_root + "/" + target;
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/seed-" + std::to_string(n);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    perror(path.c_str());
    std::exit(1);
  }
}

std::string Bytes(const PacketBuilder& p, PacketFile file) { return p.Bytes(file); }
// Each int becomes one byte by its low eight bits, so 255 and 192 (from `3 << 6`) arrive whole
// even where char is signed. The string may hold zero bytes, which is why the length is carried by
// std::string and never found from a terminator.
std::string Options(std::initializer_list<int> bytes) {
  std::string text;
  for (int b : bytes) text += static_cast<char>(b);
  return text;
}
// The last line gets its CR LF too, and an empty string gives a blank line. Seeds that need a text
// without a final line end spell it out instead of using this.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A zip archive of these members, deflated (or compressed by `method`) by
// libzip.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members,
                  zip_int32_t method = ZIP_CM_DEFLATE) {
  // libzip writes to a named file here, so the archive takes a detour through a temporary one in
  // the corpus root, beside the target directories rather than in one, where it would count as an
  // input.
  const std::string path = g_root + "/zip.tmp";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) std::exit(1);
  for (const auto& member : members) {
    // The final 0 leaves the buffer with the caller: libzip does not copy it and reads it only in
    // zip_close. `members` must therefore stay alive and unchanged until then, which is why the
    // loop takes each member by reference; a copy local to the loop would be gone too early.
    zip_source_t* source = zip_source_buffer(archive, member.second.data(), member.second.size(), 0);
    // Without the overwrite flag, zip_file_add refuses a name the archive already has. Names are
    // compared with their case, so MESSAGES.DAT and messages.dat can stand in one archive.
    const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, member.first.c_str(), source, 0);
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0) != 0) std::exit(1);
  }
  // The compression and the writing happen here, so errors in them show only now, and the file can
  // be read back only after this call.
  if (zip_close(archive) != 0) std::exit(1);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// These inputs are passed to Seed as they are, with no option bytes or separators: the whole input
// is the archive.
void QwkArchiveSeeds() {
  const char* t = "fuzz_qwk_archive";
  const std::string control = Lines({"Board", "Place", "555", "Sysop", "0,MYBBS", "01-01-2026,00:00:00", "USER",
                                     "", "0", "0", "0", "0", "Main"});
  std::string header(128, ' ');
  header.replace(0, 26, " 1      01-01-2600:00ALL ");
  header.replace(116, 6, "2     ");
  header[122] = '\xe1';
  header[123] = header[124] = '\0';
  // The literal is broken before the "e" because a hex escape takes every hex digit that follows,
  // and \x9fe would be one escape. The byte 0xE3 appears twice in different roles: first as the
  // lead byte of the UTF-8 character E3 81 82, then alone as the QWK line end.
  std::string text = "Gr\xc3\xbc\xc3\x9f" "e \xe3\x81\x82\xe3";
  text.resize(128, ' ');
  // The section name in HEADERS.DAT is a hex offset into MESSAGES.DAT: 80 is 128, just past the
  // first block, where the message header starts. It marks that message as UTF-8, which decides
  // how the 0xE3 bytes in its text are to be read.
  Seed(t, 1, ZipOf({{"CONTROL.DAT", control}, {"MESSAGES.DAT", std::string(128, ' ') + header + text},
                    {"HEADERS.DAT", "[80]\r\nUtf8 = true\r\n"}}));
  // Lower-case names inside a folder, and a message file holding only its first block, so no
  // messages.
  Seed(t, 2, ZipOf({{"pkt/control.dat", control}, {"pkt/messages.dat", std::string(128, ' ')}}));
  // Not an archive at all but bare HEADERS.DAT text, with a section name that is not hex (zz) and
  // both "=" and ":" after the keys.
  Seed(t, 3, "[1a80]\nUtf8: yes\nTo: x\n[zz]\nUtf8 = true\n");
  // Members read through libzip rather than inflated by ISA-L; two of a
  // name, and one at the top beside one in a folder.
  Seed(t, 4, ZipOf({{"CONTROL.DAT", control}, {"MESSAGES.DAT", std::string(128, ' ') + header + text}}, ZIP_CM_BZIP2));
  Seed(t, 5, ZipOf({{"old/CONTROL.DAT", "x"}, {"CONTROL.DAT", control}, {"MESSAGES.DAT", std::string(256, ' ')},
                    {"messages.dat", ""}}));
}

// The target takes no option bytes and splits its input in two, the user file and then the keys,
// so the order of the parts matters.
void UserFileSeeds() {
  const char* t = "fuzz_user_file";
  Seed(t, 1, JoinInput("", {Bytes(FixturePacket(), PacketFile::kUser), " "}));
  Seed(t, 2, JoinInput("", {Bytes(FixturePacket(true), PacketFile::kUser), " "}));
  Seed(t, 3, JoinInput("", {Bytes(FixturePacket(false, true), PacketFile::kUser), " "}));
  PacketBuilder point;
  point.User("ANNA BLUM").Board(1, 2, 3).Point(7, 31000).SystemType("cQWK").BbsId("MY-BBS");
  Seed(t, 4, JoinInput("", {Bytes(point, PacketFile::kUser), " "}));
  // The record is cut after 43 bytes, for the path where the file ends early.
  Seed(t, 5, JoinInput("", {Bytes(FixturePacket(), PacketFile::kUser).substr(0, 43), " "}));
}

void AreaListSeeds() {
  const char* t = "fuzz_area_list";
  const std::string areas = Bytes(FixturePacket(), PacketFile::kAreas);
  Seed(t, 1, JoinInput(Options({0, 0}), {areas, "+-Q"}));
  Seed(t, 2, JoinInput(Options({5, 4}), {areas, "++--3\r"}));
  // Rows with empty fields and a blank name, and a last row closed by the DOS end-of-file byte
  // 0x1A in place of CR LF.
  Seed(t, 3, JoinInput(Options({2, 0}), {"Main|MAIN\r\n||\r\nChat|CHAT\r\nNet|NETMAIL\x1a", "Q"}));
  std::string many;
  // Gives 300 rows, from "Area 0|A0" to "Area 299|A299", so the list is far longer than a screen.
  for (int k = 0; k < 300; ++k) many += "Area " + std::to_string(k) + "|A" + std::to_string(k) + "\r\n";
  Seed(t, 4, JoinInput(Options({4, 10}), {many, "++++-+Q"}));
}

void AccessFileSeeds() {
  const char* t = "fuzz_access_file";
  const PacketBuilder p = FixturePacket();
  Seed(t, 1, JoinInput("", {Bytes(p, PacketFile::kAccess), "", "Q"}));
  std::string akas;
  // Eight records that differ in every field but the zone: k = 0 gives access 0x13 and 2:250/0, k
  // = 7 gives access 0x1A and 2:257/7.
  for (uint16_t k = 0; k < 8; ++k) {
    AccessRecord r;
    r.access = static_cast<uint8_t>(0x13 + k);
    r.zone = 2;
    r.net = static_cast<uint16_t>(250 + k);
    r.node = static_cast<uint16_t>(k);
    akas += EncodeAccessRecord(r);
  }
  Seed(t, 2, JoinInput("", {akas, Bytes(p, PacketFile::kAreas), "+Q"}));
  Seed(t, 3, JoinInput("", {akas.substr(0, 10), "", ""}));
}

void MailIndexSeeds() {
  const char* t = "fuzz_mail_index";
  PacketBuilder p = FixturePacket();
  const std::string index = Bytes(p, PacketFile::kIndex);
  Seed(t, 1, JoinInput(Options({0, 0, 0}), {index, "NNNPP+-VQ"}));
  Seed(t, 2, JoinInput(Options({3, 2, 0}), {index, "N>.<,PQ"}));
  Seed(t, 3, JoinInput(Options({1, 0, 0}), {index, "NNPQ"}));
  // This changes the builder, so the index has to be encoded again for the seed below. `index` was
  // taken before the call and keeps the first form for seeds 1 to 3.
  p.IndexBlocks();
  Seed(t, 4, JoinInput(Options({0, 3, 0}), {Bytes(p, PacketFile::kIndex), "N-+Q"}));
}

// Seeds vary how the line ends: CR LF, nothing, a second line followed by 0x1A and more text, and
// a bare LF after 300 characters.
void OriginSeeds() {
  const char* t = "fuzz_origin_file";
  Seed(t, 1, JoinInput(Options({0}), {"The Fixture Board, Springfield\r\n"}));
  Seed(t, 2, JoinInput(Options({2}), {"No line end at all"}));
  Seed(t, 3, JoinInput(Options({1}), {"Board\r\nSecond line\r\n\x1a junk"}));
  Seed(t, 4, JoinInput(Options({0}), {std::string(300, 'o') + "\n"}));
}

// Keys that walk every command of the reading loop.
const std::string kReadingKeys =
    std::string(" \r\x08") + "NNPP+-;<>,." + "V\x08" "H" + "Xexport.txt\r" + "Y" +
    "RN" + "RY" + "F3\rJane Doe\rN" "N" + "MQ";

// Seven option bytes come first, then the batch file, the index and the keys. An empty index part
// stands for no index bytes given, and the part must still be there or the keys would be taken for
// the index.
void DisplaySeeds() {
  const char* t = "fuzz_message_display";
  const PacketBuilder p = FixturePacket();
  const std::string batch = Bytes(p, PacketFile::kBatch);
  Seed(t, 1, JoinInput(Options({0, 0, 0, 0, 0, 0, 0}), {batch, "", kReadingKeys}));
  Seed(t, 2, JoinInput(Options({3, 33, 40, 3, 0, 0, 0}), {batch, "", "   \x08\x08 N\r\rQ"}));
  Seed(t, 3, JoinInput(Options({5, 0x15, 0, 1, 4, 0, 0}),
                       {batch, "", "RGRYF7\rNet Friend\r2:250/300\rN"}));
  // The 0xFF makes the second N a key typed ahead, one that a check for waiting keys sees; the
  // other keys are found only when they are read.
  Seed(t, 4, JoinInput(Options({0, 8, 0, 0, 0, 0, 0}), {batch, Bytes(p, PacketFile::kIndex),
                                                        "N\xff" "N" "N+-Q"}));
  // Dropping the last 20 bytes makes the batch file end before its contents do.
  Seed(t, 5, JoinInput(Options({0, 0, 0, 0, 0, 0, 0}),
                       {batch.substr(0, batch.size() - 20), "", "NNNNN"}));
  // Messages across the end of the first 32 KB window of the batch file.
  Seed(t, 6, JoinInput(Options({4, 32, 0, 0, 0, 0, 40}), {batch, "", " \x08 NNPP" "Xcopy.txt\rY"}));
  Seed(t, 7, JoinInput(Options({2, 1, 0, 0, 0, 0, 100}), {batch, "", "  \x08\x08\rNNNN"}));
  // A message of ANSI art, drawn on the screen model, paged and paged back.
  PacketBuilder art = FixturePacket();
  art.Message(90, 1).To("All").From("Artist").Subject("[ANSI] Logo").Body(
      {"\x1b[1;1H\x1b[2J\x1b[1;31m\xDB\xDB\x1b[5C\x1b[33mSUN",
       "\x1b[3;1H\x1b[s\x1b[1;20Hx\x1b[u\x1b[Kgrass\x1b[0m", "\x1b[12;1Hlow"});
  // Both files are encoded from `art`, since `batch` above comes from the fixture without this
  // message.
  Seed(t, 8, JoinInput(Options({3, 2, 0, 0, 0, 0, 0}),
                       {Bytes(art, PacketFile::kBatch), Bytes(art, PacketFile::kIndex), "NNNN \x08V\x08Q"}));
  // Art that once crashed or hung the screen model: seventeen parameters, a
  // repeat before any character, and line inserts on a tall model.
  std::string seventeen = "\x1b[1";
  // The first parameter is already in the string and the loop adds 16 more, which makes seventeen;
  // the closing H is added where the text is used.
  for (int k = 1; k < 17; ++k) seventeen += ";1";
  // The 3990 empty lines make the model tall before the inserts begin. The loop below counts two
  // bytes for each of them, leaving 68000 - 7980 = 60020 bytes, which it fills with 10004 six-byte
  // pairs of "cursor home, insert line".
  std::vector<std::string> tall(3990, "");
  std::string inserts;
  while (inserts.size() < 68000 - 2 * tall.size()) inserts += "\x1b[H\x1b[L";
  // Appended only after the loop, whose bound depends on tall.size(), and before `hostile` is
  // built, because that takes a copy of `tall`.
  tall.push_back(inserts);
  const std::vector<std::vector<std::string>> hostile = {
      {"Hello " + seventeen + "H world"}, {"\x1b[2J\x1b[b\x1b[1;1HHello"}, tall};
  for (size_t k = 0; k < hostile.size(); ++k) {
    // A fresh fixture on each pass keeps the bad messages apart, so a failing seed points to one
    // of them.
    PacketBuilder bad = FixturePacket();
    bad.Message(90, 1).To("All").From("Artist").Subject("[ANSI] Bad").Body(hostile[k]);
    // Gives seeds 9, 10 and 11. The numbers after it are fixed by hand, so another entry in
    // `hostile` would collide with seed 12.
    Seed(t, 9 + static_cast<int>(k),
         JoinInput(Options({3, 2, 0, 0, 0, 0, 0}),
                   {Bytes(bad, PacketFile::kBatch), Bytes(bad, PacketFile::kIndex), "NNNNN \x08Q"}));
  }
  // A converted packet's full-header and board-number files: message 1
  // with long fields, an extended line and two answers, stepped through.
  PacketBuilder full = FixturePacket(false, true);
  // The subject here is the first 25 characters, the width of a QWK subject field, while the
  // body's first line and the full-header fields below carry the whole of it.
  full.Message(90, 1).To("All").From("Jane Doe").Subject("A subject much longer tha")
      .Body({"Subject: A subject much longer than the header holds", "Text"});
  std::vector<FullHeaderRecord> records(5);
  // Index 0 is message 1, so these two say it has two answers and that one line of its body is an
  // extended line (the "Subject:" line). At index 2, message 3 points on to 4 as the next answer.
  records[0].answer_count = 2;
  records[0].extended_lines = 1;
  records[2].next_answer = 4;
  std::vector<FullHeaderFields> fields(5);
  fields[0].from = "Jane Doe of a name much too long for the field";
  fields[0].subject = "A subject much longer than the header holds";
  // Sized by count because a literal of zero bytes would convert to an empty string.
  std::string numbers(20, '\0');
  numbers[0] = 7;
  Seed(t, 12, JoinInput(Options({3, 8, 0, 0, 0, 0, 0}),
                        {Bytes(full, PacketFile::kBatch), Bytes(full, PacketFile::kIndex), "N+]R\rN[PP \x08Q",
                         EncodeFullHeaderFile(records, fields), numbers}));
  // The fixture on terminals of 40x10, 60x20 and 132x50: lines count by
  // the rows they take, and header lines break between their fields.
  for (int k = 1; k <= 3; ++k)
    Seed(t, 12 + k, JoinInput(Options({0, k << 6, 0, 0, 0, 0, 0}), {batch, "", " \x08 NN\x08P+V\x08Q"}));
}

// Three option bytes, then the summary file and the keys.
void SummarySeeds() {
  const char* t = "fuzz_summary";
  const std::string summary = Bytes(FixturePacket(), PacketFile::kSummary);
  Seed(t, 1, JoinInput(Options({0, 0, 0}), {summary, "+-3\r"}));
  Seed(t, 2, JoinInput(Options({4, 1, 0}), {summary, "++-Q2\rQ"}));
  Seed(t, 3, JoinInput(Options({0, 1, 0}), {"No heading here\r\n", "Q"}));
  // The "+" after 0xFF is typed ahead. 99999 does not fit in 16 bits, and the next number is typed
  // as 1, backspace, 5. The literal is broken before the 5, which would otherwise become part of
  // the \x08 escape.
  Seed(t, 4, JoinInput(Options({3, 0, 0}), {summary, "\xff+99999\r1\x08" "5\rQ"}));
  // The listing across the end of the first 16 KB block.
  Seed(t, 5, JoinInput(Options({0, 1, 20}), {summary, "+++++-2\r"}));
  Seed(t, 6, JoinInput(Options({255, 0, 3}), {summary, "++++++++++++++++++++++++++++++Q"}));
}

// The input is the settings file itself, without options or parts. Names and values stand on lines
// of their own, and in seed 1 the lists under SIGN and ORIGIN are closed by an empty line.
void SettingsSeeds() {
  const char* t = "fuzz_settings";
  Seed(t, 1, Lines({"SOFTCR", "KLUDGES", "USEPID", "USETAG", "QWKTEAR", "QWKCAPS", "NOSTRIP",
                    "SUMMSKIP", "8BIT", "VISIBLE", "HIGHLIGHT", "SIGN", "John", "Sent by John", "",
                    "FASTDRIVE", "/tmp/", "DRIVE", "packet/", "EDITOR", "nano $1", "PACKER",
                    "zip -j $1 $2", "PACKTO", "out/", "SCREEN", "24", "MAXQUOTE", "72", "INTRO",
                    "On $d $1 wrote to $t:$/About $s", "ORIGIN", "250/107 The Fixture Board",
                    "250/108 Another Board", ""}));
  // Values out of the ordinary: SCREEN given twice, the second time not a number, and a SIGN list
  // of ten lines that the end of the file closes instead of an empty line.
  Seed(t, 2, Lines({"SCREEN", "300", "MAXQUOTE", "12", "SCREEN", "abc", "SIGN", "1", "2", "3",
                    "4", "5", "6", "7", "8", "9", "10"}));
  // Overlong values, and a last keyword with neither a value nor a line end.
  Seed(t, 3, "EDITOR\r\n" + std::string(120, 'e') + "\r\nORIGIN\r\n250/107 " +
                 std::string(100, 'x') + "\r\n\r\nINTRO");
}

void ReadingStateSeeds() {
  const char* t = "fuzz_reading_state";
  Seed(t, 1, JoinInput("", {"D1996 3 5 2 \r\nR3 -2\r\n", "Q"}));
  Seed(t, 2, JoinInput("", {"D1996 3 5 2 \r\nR2 3\r\nE\r\n", "NQ"}));
  // 65535 and -32768 are the ends of the unsigned and signed 16-bit ranges; the last line starts
  // like a D record but does not hold the numbers of one.
  Seed(t, 3, JoinInput("", {"T1996 3 5 14 7 9\r\nR65535 -32768\r\nD-1 x\r\n", ""}));
  // Has a well-formed line after the 0x1A byte, where DOS text ends.
  Seed(t, 4, JoinInput("", {"R4 -1\r\nD1995 12 31 65535\r\n\x1aR1 1\r\n", "P"}));
}

void ReadMarksSeeds() {
  const char* t = "fuzz_read_marks";
  // The length is given because the marks contain zero bytes; without it the string would stop
  // after the first byte, \x01.
  Seed(t, 1, JoinInput(Options({1}), {std::string("\x01\x00\x03\x02\x00\x01", 6), "NNQ"}));
  Seed(t, 2, JoinInput(Options({0}), {"VMBMARKS\x01", "NQ"}));
  Seed(t, 3, JoinInput(Options({1}), {std::string(3, '\x04'), "NNNNQ"}));
}

void FindScreensSeeds() {
  const char* t = "fuzz_find_screens";
  const std::string list = "W HELLO\r\nB BLT-1.TXT\r\nN MISSING\r\n";
  const std::string art = "\x1b[2J\x1b[1;31mHello\x1b[5;10Hthere\x1b[0m\r\nline two\r\n";
  // A cursor key is two bytes in the key stream, 0 and then its PC scan code: 0x50 is Down and
  // 0x51 is Page Down. The explicit length keeps the leading zero, which would otherwise make both
  // strings empty.
  const std::string down("\0\x50", 2), page_down("\0\x51", 2);
  // Here the keys are the first part and the files follow, the other way round from most targets
  // above.
  Seed(t, 1, JoinInput(Options({0}), {"thread\rwb\r" + down + "\rnpq+q", list, art}));
  Seed(t, 2, JoinInput(Options({1}), {"o\ro\rofre\r" + page_down + "a\rbuq", list, art}));
  Seed(t, 3, JoinInput(Options({2}), {"/reply\rab\rnqlo\rnqq", list, art}));
  Seed(t, 4, JoinInput(Options({3}), {"\r /line\rnvq2\r\x08q", list, art}));
  // A converted packet's full fields, searched and listed by subject.
  std::vector<FullHeaderRecord> records(4);
  std::vector<FullHeaderFields> fields(4);
  fields[0].subject = "A subject much longer than the header line holds";
  fields[1].from = "A sender of a name much too long for the field";
  // Encoded only after the long subject and sender are set, since the result is a copy that later
  // changes to `fields` would not reach.
  const std::string full = EncodeFullHeaderFile(records, fields);
  Seed(t, 5, JoinInput(Options({4}), {"line holds\rwb\r\rnpq+q", list, art, full}));
  Seed(t, 6, JoinInput(Options({5}), {"s\rofmuch\r" + page_down + "\rq", list, art, full}));
}

// `third` is a whole heading line, so that the caller can choose between "Area: ..." and "At:
// ...". The empty line after it separates the headings from the text.
std::string Prepared(const std::string& to, const std::string& subject, const std::string& third,
                     const std::vector<std::string>& text) {
  return Lines({"To: " + to, "Subject: " + subject, third, ""}) + Lines(text);
}

void ImportSeeds() {
  const char* t = "fuzz_prepared_import";
  Seed(t, 1, JoinInput(Options({0}), {Prepared("jane doe", "Hello", "Area: Fidonet Chat",
                                                {"Thanks for the note.", "JD> quoted"}), ""}));
  // The text opens with two blank lines and has one line of 99 characters (5 + 90 + 4), long
  // enough to need wrapping on an 80-column screen.
  Seed(t, 2, JoinInput(Options({4}), {Prepared("Bob Roe", "Both", "Area: BOTHWAYS",
                                                {"", "", "Text " + std::string(90, 'y') + " end"}),
                                       "Y2"}));
  Seed(t, 3, JoinInput(Options({1}), {Prepared("Al", "Alias", "Area: 4", {"Hi from my alias"}), "YN"}));
  Seed(t, 4, JoinInput(Options({9}), {Prepared("Net Friend", "Netmail", "At: 2:250/300.1",
                                                {"\x01" "MSGID: x", "A netmail."}), "YY"}));
  Seed(t, 5, JoinInput(Options({0}), {Prepared("All", "Quotes", "Area: Both Ways",
                                                {"\x02In a message to All", " > only quotes"}), ""}));
  // Built by hand because Prepared cannot leave out the To line or the empty line that ends the
  // headings.
  Seed(t, 6, JoinInput(Options({16}), {"Subject: no To\r\nArea: Nowhere\r\n", ""}));
  Seed(t, 7, JoinInput(Options({2}), {Prepared("Sysop", "News", "Area: Announcements", {"x"}), ""}));
}

void AddressSeeds() {
  const char* t = "fuzz_fido_address";
  // Full and shortened addresses, then a leading space and sign with a dot but no point number,
  // the top of the 16-bit range, and forms with a piece missing.
  const char* texts[] = {"2:250/107.3", "250/107", "1:2/3", " +5/6.", "65535:65534/1.65535",
                         "2:250", "/5", "3:/4"};
  int n = 1;
  for (const char* text : texts) Seed(t, n++, JoinInput(Options({2, 0}), {text}));
}

void KeyInputSeeds() {
  const char* t = "fuzz_key_input";
  const std::string pause = "\xff";
  Seed(t, 1, JoinInput(Options({36, 0}), {"All\x1b[Dx\r"}));
  // Home comes as ESC [ H and End as ESC O F, the two styles terminals use for such keys, followed
  // by Ctrl-Left, Delete, Ctrl-U and Ctrl-W.
  Seed(t, 2, JoinInput(Options({72, 20}), {"Test\x1b[Hy\x1bOF!\x1b[1;5D\x1b[3~\x15\x17\r"}));
  // One key sequence, ESC O 1 ; 2 P, is cut between the first two parts, and the last part has
  // UTF-8 characters of two and three bytes.
  Seed(t, 3, JoinInput(Options({10, 8}), {"\x1bO", "1;2P", pause + "\x1b", "\x1b[113;3u\xc3\xbc\xe2\x82\xac\r"}));
  Seed(t, 4, JoinInput(Options({5, 0}), {"\x1b[[A\x1b[2$\x1bOa\x1b\x1b[B", pause + "\x1bq", "abcdefgh\x7f\x08\x1b"}));
}

void RenderSeeds() {
  const char* t = "fuzz_render";
  Seed(t, 1, JoinInput(Options({0}), {"\x0c\x1b[2J\x1b[1;1H\rVemblo\x1b[0m\x1b[1mX", "\x1b[0m\r\n\x08 \x08"}));
  // The colour sequence ESC [ 1 ; 31 m is cut between the last two parts, so neither part holds a
  // complete one.
  Seed(t, 2, JoinInput(Options({1}), {"visible text\rHIDDEN\x1b[8m end\t\x07\x08\x0c\x0b\r", "\n\x1b[1;", "31mred"}));
  Seed(t, 3, JoinInput(Options({2}), {"BBS\x1b[13;37Hname\n\x1b[3J\x1b]0;t\x07\x82\xe9\r\n", "Sub\rSPOOFED\n"}));
}

// Always returns exactly `width` bytes, cut or filled with spaces, so replacing the same width in
// a header never moves the fields after it. "10" at width 8 becomes "10" and six spaces.
std::string QwkField(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// Builds a 128-byte QWK header and its text blocks. A non-empty `blocks` replaces only the count
// written in the header, not the text that follows, so a seed can claim more blocks than it has.
std::string QwkMessage(char status, const std::string& to, const std::string& from,
                       const std::string& subject, uint16_t conference, const std::string& text,
                       const std::string& blocks = "", const std::string& number = "1",
                       const std::string& reference = "0") {
  // Rounds up to whole blocks: 227 characters give (227 + 127) / 128 = 2, and the header's count,
  // which includes the header itself, becomes 3. An empty text gives no text block and a count of
  // 1.
  const size_t text_blocks = (text.size() + 127) / 128;
  std::string header(128, ' ');
  header[0] = status;
  header.replace(1, 7, QwkField(number, 7));
  header.replace(8, 8, "06-15-93");
  header.replace(16, 5, "21:04");
  header.replace(21, 25, QwkField(to, 25));
  header.replace(46, 25, QwkField(from, 25));
  header.replace(71, 25, QwkField(subject, 25));
  header.replace(108, 8, QwkField(reference, 8));
  header.replace(116, 6, QwkField(blocks.empty() ? std::to_string(text_blocks + 1) : blocks, 6));
  header[122] = '\xe1';
  // The conference number is stored low byte first: 9 becomes 09 00.
  header[123] = static_cast<char>(conference & 0xFF);
  header[124] = static_cast<char>(conference >> 8);
  std::string body = text;
  body.resize(text_blocks * 128, ' ');
  return header + body;
}

// The line before the conference list holds their count less one, as QWK has it, so three
// conferences give "2". Each conference then takes two lines, its number and its name.
std::string ControlDat(const std::vector<std::pair<std::string, std::string>>& conferences) {
  std::vector<std::string> lines = {"Test Board", "Springfield", "555-1234", "Jane Sysop",
                                    "0,MYBBS", "06-15-1993,21:04:00", "JOHN SMITH", "", "0", "0",
                                    std::to_string(static_cast<int>(conferences.size()) - 1)};
  for (const auto& c : conferences) {
    lines.push_back(c.first);
    lines.push_back(c.second);
  }
  return Lines(lines);
}

void ConverterSeeds() {
  const char* t = "fuzz_converter";
  const std::string control = ControlDat({{"0", "Main"}, {"2", "Chat"}, {"7", "Local"}});
  // The first block of MESSAGES.DAT is a notice rather than a message, so messages start at offset
  // 128.
  const std::string head = QwkField("Produced by the seed maker", 128);
  // Between ordinary messages stand a block of zero bytes and a message for conference 9, which
  // the control file does not list.
  const std::string messages =
      head + QwkMessage(' ', "JOHN SMITH", "JANE DOE", "Hello", 0, "Hello John\xe3Second line\xe3") +
      QwkMessage('*', "ALL", "BOB ROE", "Chat", 2,
                 std::string(200, 'a') + "\xe3" "--- tear\xe3 * Origin: there\xe3") +
      std::string(128, '\0') + QwkMessage('-', "JOHN SMITH", "SYSOP", "Other", 9, "Unknown area\xe3");
  Seed(t, 1, JoinInput(Options({0}), {control, messages}));
  Seed(t, 2, JoinInput(Options({1}), {control, messages}));
  Seed(t, 3, JoinInput(Options({2}), {ControlDat({{"0", "Main"}}), head}));
  // The header claims 9 blocks while the file has only two for this message, the header and one of
  // text.
  Seed(t, 4, JoinInput(Options({0}), {control, head + QwkMessage(' ', "A", "B", "C", 2, "x", "9")}));
  Seed(t, 5, JoinInput(Options({0}), {"Board\nTown\n", messages}));
  // A batch file of at most 2 KB: the later messages are left out.
  Seed(t, 6, JoinInput(Options({8}), {control, messages + messages + messages}));
  // A message of status 0 with its text, and a vote record running past the
  // end of the file.
  Seed(t, 7, JoinInput(Options({4}), {control, head + QwkMessage('\0', "A", "B", "Gone", 2, "Its text\xe3") + messages.substr(128)}));
  // The count of 40 has nothing behind it: an empty text adds no blocks, so the file ends right
  // after this header.
  Seed(t, 8, JoinInput(Options({0}), {control, messages + QwkMessage('V', "A", "B", "Vote", 2, "", "40")}));
  // A commit mark left by an earlier run: complete, and cut short.
  Seed(t, 9, JoinInput(Options({16}), {control, messages, "AREASQ.KOB\r\nUSERQ.KOB\r\nEND\r\n"}));
  Seed(t, 10, JoinInput(Options({16}), {control, "x", "AREASQ.KOB\r\nUS"}));
  // The board's text files beside the packet: the control file names HELLO
  // and two that are not sent; a mark of an earlier run with a text file.
  const std::string naming = control + "HELLO\r\nNEWS\r\n../GOODBYE\r\n";
  Seed(t, 11, JoinInput(Options({32}), {naming, messages, "\x1b[1;33mWelcome\x1b[0m\r\n"}));
  Seed(t, 12, JoinInput(Options({33}), {naming, messages, ""}));
  Seed(t, 13, JoinInput(Options({16}), {naming, messages, "BULLETQ.KOB\r\nHELLO QTX00001.$$$\r\nEND\r\n"}));
  // Long fields from HEADERS.DAT and from extended lines, and a message of
  // two answers: a packet with a full-header file.
  const std::string subject = "A subject much longer than the header holds";
  // Messages 11 and 12 both name 10 in their reference field, which makes them its two answers.
  // The first header holds 25 characters of the subject, and the text's first line gives all of
  // it.
  const std::string threads =
      head + QwkMessage(' ', "ALL", "JANE DOE", subject.substr(0, 25), 2, "Subject: " + subject + "\xe3Hi\xe3", "", "10") +
      QwkMessage(' ', "JANE DOE", "BOB", "Re: A subject", 2, "Yes\xe3", "", "11", "10") +
      QwkMessage(' ', "JANE DOE", "ANN", "Re: A subject", 2, "No\xe3", "", "12", "10");
  // The sections are hex offsets of message headers. Message 10 starts at 0x80 = 128; its 56
  // characters of text fill one block, so with the header it takes 256 bytes and message 11 starts
  // at 384 = 0x180. Changing the first text to need another block would move that offset.
  Seed(t, 14, JoinInput(Options({0}), {control, threads, "",
                                      "[80]\r\nUtf8 = false\r\nSender: Jane Doe of the long name\r\n"
                                      "Subject: " + subject + "\r\n[180]\r\nTo: Jane Doe of the long name\r\n"}));
}

}  // namespace

// A wrong call returns 2, while a file that cannot be written ends the program with 1 from Seed or
// ZipOf.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_fuzz_seeds CORPUS-DIRECTORY\n");
    return 2;
  }
  g_root = argv[1];
  // Makes only the last directory of the path, so its parent must exist. This comes before the
  // seed functions, which create their own directories inside it; as each writes to a different
  // one, their order does not matter.
  mkdir(g_root.c_str(), 0755);
  UserFileSeeds();
  QwkArchiveSeeds();
  AreaListSeeds();
  AccessFileSeeds();
  MailIndexSeeds();
  OriginSeeds();
  DisplaySeeds();
  SummarySeeds();
  SettingsSeeds();
  ReadingStateSeeds();
  ReadMarksSeeds();
  FindScreensSeeds();
  ImportSeeds();
  AddressSeeds();
  KeyInputSeeds();
  RenderSeeds();
  ConverterSeeds();
  return 0;
}
