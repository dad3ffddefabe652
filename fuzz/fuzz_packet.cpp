/*
 * Builds the packet that the reader targets load, writes it out and takes it through the reader's
 * loading steps. FixturePacket only returns a builder, so a target can still replace a file or an
 * area before WriteFixturePacket puts it on disk. LoadFixtureTables then works on those files and
 * on the reader's global state, so it comes after both the write and BeginReaderInput.
 */
#include "fuzz/fuzz_packet.h"

#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"

PacketBuilder FixturePacket(bool with_alias, bool qwk_user) {
  PacketBuilder p(kFixtureLetter);
  // A converter user gets no alias here: with_alias has no effect when qwk_user is set.
  if (qwk_user) {
    p.ConverterUser("JOHN SMITH", "MYBBS");
  } else {
    p.User("JOHN SMITH").Board(2, 250, 107).SystemType("MAXI");
    if (with_alias) p.Alias("JOHNNY");
    p.Origin("The Fixture Board, Springfield");
  }
  p.Area(0, "Local mail", "LOCAL")
      .Area(1, "Fidonet Chat", "FIDOCHAT")
      .Area(2, "Private Letters", "PRIVATE")
      .Area(3, "Both Ways", "BOTHWAYS")
      .Area(4, "Alias Corner", "ALIASES")
      .Area(5, "Alias Only", "ALIASONLY")
      .Area(6, "Announcements", "ANNOUNCE")
      .Area(7, "NETMAIL", "NETMAIL");
  p.Access(0, 0x03).Access(1, 0x02, 2, 250, 200).Access(2, 0x01).Access(3, 0x03)
      .Access(4, 0x13).Access(5, 0x43).Access(6, 0x00).Access(7, 0x13);
  p.Opening({"Welcome to the fixture board", "Second line of the opening"});
  p.Message(1, 1).To("All").From("Jane Doe").Subject("Hello").Thread("  0 See 3")
      .Body({"\x01MSGID: 2:250/107 12345678", "Hello there, everyone.", "",
             "--- Editor 1.0", " * Origin: Somewhere (2:250/107)", "SEEN-BY: 250/107"});
  p.Message(2, 3).To("John Smith").From("Bob Roe").Subject("Question").ToUser()
      .Body({"RE: A much longer subject than the header holds, for the reply",
             "JD> quoted line", " > another quote",
             std::string(100, 'x') + " a line far longer than the screen",
             "Plain text line"});
  p.Message(3, 1).To("Jane Doe").From("John Smith").Subject("Re: Hello").Thread("  1")
      .Private().Received().Body({"Answer to the first."});
  p.Message(4, 7).To("John Smith").From("Net Friend").Subject("Netmail").ToUser()
      .Body({"FROM-ADDRESS: 2:250/300.1", "A private netmail."});
  p.Message(5, 6).To("All").From("Sysop").Subject("News").Body({"Read-only news."});
  return p;
}

void WriteFixturePacket(const PacketBuilder& packet) { packet.Write(""); }

std::string LoadFixtureTables() {
  const std::string access_image = LocatePacket();
  LoadUserRecord();
  LoadOrigin();
  // The origin from the settings stands in only when LoadOrigin left the line empty.
  if (g_origin_line.empty()) g_origin_line = g_settings.origin;
  BuildAreaTable(access_image);
  LoadMailIndex();
  OpenBatchFile();
  return access_image;
}

// Whole lines are added until the length is reached, then the surplus is cut, possibly inside a
// line: "ab" with length 5 gives "ab", CR LF and "a". Length 0 gives an empty string.
std::string FillerLines(const std::string& text, size_t length) {
  std::string filler;
  while (filler.size() < length) filler += text + "\r\n";
  filler.resize(length);
  return filler;
}

std::string ShiftIndexOffsets(const std::string& index, uint32_t shift) {
  std::string shifted = index;
  // The offset sits 8 bytes into each record; a partial record at the end is left as it is.
  for (size_t at = 0; at + kIndexRecordSize <= shifted.size(); at += kIndexRecordSize)
    PutLong(shifted, at + 8, GetLong(shifted, at + 8) + shift);
  return shifted;
}
