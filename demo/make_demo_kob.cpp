// Writes the demo KOB packet of a made-up FidoNet board, "Harbour Light"
// at 2:250/107, into the directory given as the argument (the current
// directory by default): a netmail area, echo areas with an access file and
// an AKA in another zone, an origin file, kludge and routing lines, and
// reply threads.  Rebuild it with this program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/kob_format.h"

namespace {

// Two constant tables, one of areas and one of messages, are turned into a matching set of binary
// and text files. The program first writes the area list and access records, then the origin and
// user files, and last makes one pass over the messages that builds the batch text, its index and
// the summary together. The files depend on each other: messages refer to areas by number, the
// user file carries a sum of the origin bytes, and the index holds byte offsets into the batch.
// All are built in memory, and the first failed write ends the run.
struct DemoArea {
  uint16_t number;
  const char* name;
  const char* tag;
  uint8_t access;
  uint16_t zone, net, node;  // sending address; zeros = the board's
};

// Rows must stay in ascending number order, because main sizes its buffers from each number and a
// lower one would cut off entries already stored.
const DemoArea kAreas[] = {
    {0, "Local sysop area", "LOCAL", kAccessPrivate | kAccessPublic, 0, 0, 0},
    // Replies and forwards become netmail when the area is named NETMAIL.
    {1, "NETMAIL", "NETMAIL", kAccessPrivate | kAccessPublic | kAccessAliasOrCrash, 0, 0, 0},
    {2, "FidoNet chat", "FIDOCHAT", kAccessPublic | kAccessAliasOrCrash, 0, 0, 0},
    {3, "Retro computing", "RETROPC", kAccessPublic, 0, 0, 0},
    {4, "Amateur radio (zone 1)", "HAMRADIO", kAccessPublic | kAccessNoOrigin, 1, 100, 5},
    {5, "Board news (read only)", "BOARDNEWS", 0, 0, 0, 0},
};

// One message as main copies it into the index, the batch file and the summary.
struct DemoMessage {
  uint16_t number;
  uint16_t area;
  const char* to;
  const char* from;
  const char* subject;
  const char* date;
  bool is_private;
  bool to_user;
  // Must not be null, since main reads its first character; an empty string means no links.
  const char* thread;  // text after the number on header line 1
  // Lines are held without line ends; main adds CR LF to each.
  std::vector<std::string> body;
};

// The order here is the order in the batch, index and summary. Links are typed by hand, so
// renumbering 202 also means editing the thread text of 201 and 203. A \x escape takes in every
// hex digit after it, so text following \x01 must not begin with 0-9 or A-F.
std::vector<DemoMessage> Messages() {
  return {
      {101, 1, "Demo User", "Mara Quinlan", "Welcome, new point", "20 Dec 26 10:15:00  ", true, true, "",
       {"FROM-ADDRESS: 2:250/107", "\x01MSGID: 2:250/107 5a3c0001", "",
        "Hello and welcome to Harbour Light.", "",
        "Your point address is 2:250/107.9.  Netmail to me is the quickest way to",
        "reach the sysop; echomail goes out under the address of each area.", "",
        "Mara"}},
      {102, 1, "Demo User", "Kwame Asante", "That XT keyboard", "21 Dec 26 18:40:00  ", true, true, "",
       {"FROM-ADDRESS: 2:250/110.3", "RE: That XT keyboard you asked about in the retro echo",
        "\x01MSGID: 2:250/110.3 0badf00d", "",
        "I can post it after the holidays.  Netmail me your address."}},
      {201, 2, "All", "Olga Ferreira", "Holiday routing", "19 Dec 26 09:00:00  ", false, false, "See 202",
       {"\x01MSGID: 2:250/108 77aa0001", "\x01PID: Tosser 2.1",
        "Mail will be routed through 2:250/100 while the hub is down for the holidays.",
        "Expect a day's delay.", "", "--- Tosser 2.1", " * Origin: Ferreira Point (2:250/108)",
        "SEEN-BY: 250/100 107 108 110", "\x01PATH: 250/108"}},
      {202, 2, "Olga Ferreira", "Peter Vance", "Re: Holiday routing", "19 Dec 26 12:30:00  ", false, false, "201 203",
       {"\x01MSGID: 2:250/110 77bb0002", "\x01REPLY: 2:250/108 77aa0001",
        " OF> Mail will be routed through 2:250/100 while the hub is down for the", " OF> holidays.", "",
        "Thanks for the warning.  Will the file echoes follow the same route?", "",
        "--- Tosser 2.1", " * Origin: Vance Amiga Point (2:250/110)", "SEEN-BY: 250/100 107 108 110"}},
      {203, 2, "Peter Vance", "Olga Ferreira", "Re: Holiday routing", "19 Dec 26 15:05:00  ", false, false, "202",
       {"\x01MSGID: 2:250/108 77aa0003", "\x01REPLY: 2:250/110 77bb0002",
        " PV> Thanks for the warning.  Will the file echoes follow the same route?", "",
        "Yes, both.", "", "--- Tosser 2.1", " * Origin: Ferreira Point (2:250/108)",
        "SEEN-BY: 250/100 107 108 110"}},
      {301, 3, "All", "Lena Holt", "Box drawing test", "18 Dec 26 21:00:00  ", false, false, "",
       {"\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb",
        "\xba CP 437 still works \xba",
        "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbc", "",
        "A line that is much longer than the eighty columns of the screen, written by a "
        "reader that does not wrap, to show how the console wraps it for you.",
        "", "--- Tosser 2.1", " * Origin: Holt Retro (2:250/107)"}},
      {302, 3, "Lena Holt", "Demo User", "Re: Box drawing test", "19 Dec 26 08:00:00  ", false, false, "301",
       {"LH> CP 437 still works", "", "It does here too!"}},
      {401, 4, "All", "Tomas Reyes", "Zone 1 contest", "17 Dec 26 06:30:00  ", false, false, "",
       {"\x01MSGID: 1:100/5 33cc0001", "The zone 1 winter contest runs this weekend.  73!",
        "", "--- Tosser 2.1", " * Origin: Reyes Shack (1:100/5)", "SEEN-BY: 100/5 6"}},
      {501, 5, "All", "Mara Quinlan", "Board news", "16 Dec 26 12:00:00  ", false, false, "",
       {"The board will be down on 27 December for a disk change.",
        "This area is read only: replies are refused."}},
  };
}

// Binary mode keeps the CR LF pairs and encoded records byte for byte. The close is checked too,
// as buffered data may fail to reach the disk only then. Files written before a failure stay in
// place.
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// A number missing from the table gives an empty name, not an error.
std::string AreaNameOf(uint16_t number) {
  for (const DemoArea& a : kAreas)
    if (a.number == number) return a.name;
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? std::string(argv[1]) + "/" : "";
  const char letter = 'H';
  // Puts the packet letter in place of the question mark, so "BAT?MAIL.KOB" becomes "BATHMAIL.KOB"
  // in the target directory. The pattern must contain a question mark, as the search result is
  // used unchecked.
  auto name = [&](const char* pattern) {
    std::string n = pattern;
    n[n.find('?')] = letter;
    return dir + n;
  };

  std::vector<AreaListEntry> areas;
  std::string access;
  for (const DemoArea& a : kAreas) {
    // The position in the list is the area number, so a gap in the numbers would leave blank
    // entries.
    areas.resize(a.number + 1);
    areas[a.number] = {a.name, a.tag};
    // Pads with zero bytes up to this area's slot, so that area 4's record starts at 4 *
    // kAccessRecordSize even if a lower number were skipped.
    access.resize(a.number * kAccessRecordSize);
    AccessRecord record;
    record.access = a.access;
    record.zone = a.zone;
    record.net = a.net;
    record.node = a.node;
    access += EncodeAccessRecord(record);
  }
  WriteFile(name("AREAS?.KOB"), EncodeAreaList(areas));
  WriteFile(name("ACCESS?.KOB"), access);

  // The line end is part of the bytes summed below, so the file and the sum must come from this
  // same string.
  const std::string origin = "Harbour Light BBS, where the mail still comes in by packet\r\n";
  WriteFile(dir + "XORIGIN.KOB", origin);

  UserFileFields user;
  user.name = "DEMO USER";
  // The reader refuses an origin file whose sum differs from this one.
  user.origin_sum = OriginSum(origin);
  user.system_type = "MAXI";
  user.point_net = 32767;
  user.zone = 2;
  user.net = 250;
  user.node = 107;
  user.point = 9;
  user.has_alias = true;
  user.alias = "HARBOUR GHOST";
  WriteFile(name("USER?.KOB"), EncodeUserFile(user));

  std::string batch = "Harbour Light BBS, mail packet for Demo User\r\n"
                      "Try R to reply, F to forward, N for netmail from the menu.\r\n";
  // Closes the opening text, so the first message starts after a separator like all the others.
  batch += std::string(kSeparatorLine) + "\r\n";
  std::vector<MailIndexEntry> index;
  std::string summary = "Harbour Light BBS mail door\r\n\r\n" + std::string(kSummaryHeading) + "\r\n\r\n";
  for (const DemoMessage& m : Messages()) {
    MailIndexEntry entry;
    entry.number = m.number;
    entry.area = m.area;
    entry.to_user = m.to_user ? 1 : 0;
    // Must be taken before the header is appended, so that it points at the message's first header
    // byte. The opening text is 106 bytes, so message 101 starts at 108 plus the length of
    // kSeparatorLine.
    entry.offset = static_cast<uint32_t>(batch.size());
    index.push_back(entry);
    BatchHeader header;
    header.to = m.to;
    header.from = m.from;
    header.subject = m.subject;
    header.number = m.number;
    // The added space parts the links from the message number: "201 203" becomes " 201 203", while
    // an empty text adds nothing.
    header.thread_text = *m.thread ? std::string(" ") + m.thread : "";
    header.date_text = m.date;
    header.status = m.is_private ? "Private" : "Public";
    header.area_name = AreaNameOf(m.area);
    header.area_number = m.area;
    batch += FormatBatchHeader(header) + "\r\n";
    for (const std::string& line : m.body) batch += line + "\r\n";
    batch += std::string(kSeparatorLine) + "\r\n";
    summary += FormatSummaryLine(m.number, AreaNameOf(m.area), m.from, m.subject);
  }
  WriteFile(name("BAT?MAIL.KOB"), batch);
  // Written after the loop, when the offsets of all messages are known; they fit only the batch
  // built in the same run.
  WriteFile(name("MAIL?IDX.KOB"), EncodeMailIndexBlocks(index));
  WriteFile(name("SUMMARY?.KOB"), summary);
  return 0;
}
