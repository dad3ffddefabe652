// Writes the largest KOB packet the reader accepts, for the start-up and
// paging benchmarks:
//
//   make_big_kob DIRECTORY [MESSAGES]
//
// MESSAGES messages, 1 to 65535 (the mail index limit); 2999 by default,
// the limit of earlier versions, so that those figures compare.  Messages
// to the user are every eleventh among the first 2999 only, so that in a
// larger packet a my-mail search from the last of them walks the rest of
// the index and finds nothing.  An index of more than 2999 records is
// padded to its last 128-byte block with 1Ah, as the converter leaves it.
// As many areas as the reader's table
// heap holds, an access file whose records send through 24 different AKAs,
// an origin file, a user file with an alias, and a message batch file of
// several megabytes: most messages one or two screens long, some of many
// screens, with hidden kludge and SEEN-BY lines, quotes and reply threads.
// The area count follows the table heap's documented accounting, so the
// packet stays the largest one if the costs change.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/random.h"

#include "common/kob_format.h"
#include "platform/table_heap.h"

namespace {

constexpr uint32_t kDefaultMessages = 2999;
constexpr uint32_t kFirstMessages = 2999;  // where messages to the user may be
constexpr int kAkas = 24;
// The table heap's accounting (platform/table_heap.h): an area costs its
// name and tag plus 16, an AKA 8, and an area is refused once 256 bytes or
// fewer remain.
constexpr size_t kAreaOverhead = 16, kAkaCost = 8, kHeapReserve = 256;
constexpr uint16_t kZone = 2, kNet = 250, kNode = 107;

const char* const kWords[] = {
    "the", "mail", "packet", "board", "reply", "message", "offline", "reader", "modem",
    "FidoNet", "echo", "node", "point", "sysop", "upload", "download", "archive", "door",
    "and", "of", "to", "in", "is", "it", "that", "was", "for", "on", "with", "as", "at",
    "weekend", "keyboard", "monitor", "printer", "software", "version", "callers", "files",
    "caf\x82", "\xc4\xc4\xc4", "73!", "(grin)", "IMHO,", "routing", "hub", "zone",
};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kNames[] = {
    "All", "Bench User", "Mara Quinlan", "Kwame Asante", "Olga Ferreira", "Peter Vance",
    "Lena Holt", "Tomas Reyes", "Sysop", "Anna-Lena O'Brien",
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

struct Area {
  std::string name, tag;
  uint8_t access;
  int aka;  // 0 = the board's address, else 1..kAkas
};

std::string AreaName(size_t k) { return "Echo area " + std::to_string(k); }
std::string AreaTag(size_t k) { return k == 1 ? "NETMAIL" : "ECHO" + std::to_string(k); }

// Areas 0, 1, 2 ... for as long as the reader's table heap takes them.
std::vector<Area> HeapFullOfAreas() {
  std::vector<Area> areas;
  size_t used = 0;
  int akas_taken = 0;
  for (size_t k = 0;; ++k) {
    Area area{k == 0 ? "Local area" : AreaName(k), k == 0 ? "LOCAL" : AreaTag(k), 0x13,
              k < 2 ? 0 : static_cast<int>(k % (kAkas + 1))};
    if (k > 1) area.access = k % 7 == 0   ? 0
                  : k % 5 == 0 ? kAccessPublic | kAccessNoOrigin
                               : kAccessPublic | kAccessAliasOrCrash;
    if (area.aka > akas_taken) {
      area.aka = ++akas_taken;  // each new AKA appears in area order
      used += kAkaCost;
    }
    if (k == 0) {
      used += 5 + 5 + kAreaOverhead;  // the built-in LOCAL entry it replaces
    } else {
      const size_t cost = area.name.size() + area.tag.size() + kAreaOverhead;
      if (kTableHeapSize - used <= kHeapReserve || cost > kTableHeapSize - used) break;
      used += cost;
    }
    areas.push_back(area);
    if (areas.size() * kAccessRecordSize >= kAccessFileMax) break;
  }
  return areas;
}

void AppendTextLine(Random& random, std::string& text, size_t length) {
  const size_t start = text.size();
  while (text.size() - start < length) {
    text += kWords[random.Next() % kWordCount];
    text += ' ';
  }
  text.pop_back();
  text += "\r\n";
}

// Lines of a message body: quotes, paragraphs, and the control lines a
// tosser leaves (hidden by the display).
std::string Body(Random& random, uint16_t number, size_t lines) {
  std::string text = "\x01MSGID: 2:250/107 " + std::to_string(0x5a000000u + number) + "\r\n";
  text += "\x01PID: Bench 1.0\r\n";
  for (size_t k = 0; k < lines; ++k) {
    const uint32_t kind = random.Next() % 10;
    if (kind == 0) {
      text += "\r\n";
    } else if (kind == 1) {
      text += " MQ> ";
      AppendTextLine(random, text, random.Between(20, 70));
    } else {
      AppendTextLine(random, text, random.Between(30, 76));
    }
  }
  text += "--- Bench 1.0\r\n * Origin: Benchmark Board (2:250/107)\r\n";
  text += "SEEN-BY: 250/100 107 108 110\r\n\x01PATH: 250/107\r\n";
  return text;
}

size_t BodyLines(Random& random) {
  const uint32_t bucket = random.Next() % 100;
  if (bucket < 70) return random.Between(5, 40);
  if (bucket < 95) return random.Between(40, 120);
  return random.Between(120, 600);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : "";
  const uint32_t messages = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : kDefaultMessages;
  if (messages < 1 || messages > kIndexMaxRecords) {
    std::fprintf(stderr, "make_big_kob: MESSAGES is 1 to %zu\n", kIndexMaxRecords);
    return 2;
  }
  const std::vector<Area> areas = HeapFullOfAreas();

  std::vector<AreaListEntry> list;
  std::string access;
  for (const Area& area : areas) {
    list.push_back({area.name, area.tag});
    AccessRecord record;
    record.access = area.access;
    if (area.aka > 0) {
      record.zone = static_cast<uint16_t>(area.aka % 3 + 1);
      record.net = static_cast<uint16_t>(100 + area.aka);
      record.node = static_cast<uint16_t>(area.aka * 7);
    }
    access += EncodeAccessRecord(record);
  }
  WriteFile(dir + "AREASB.KOB", EncodeAreaList(list));
  WriteFile(dir + "ACCESSB.KOB", access);

  const std::string origin = "Benchmark Board, the largest packet a reader takes\r\n";
  WriteFile(dir + "XORIGIN.KOB", origin);

  UserFileFields user;
  user.name = "BENCH USER";
  user.origin_sum = OriginSum(origin);
  user.system_type = "MAXI";
  user.point_net = 32767;
  user.zone = kZone;
  user.net = kNet;
  user.node = kNode;
  user.point = 9;
  user.has_alias = true;
  user.alias = "BENCH GHOST";
  WriteFile(dir + "USERB.KOB", EncodeUserFile(user));

  Random random(0x2545F4914F6CDD1Dull);
  std::string batch = "Benchmark Board, mail packet for Bench User\r\n";
  batch += std::string(kSeparatorLine) + "\r\n";
  std::string summary = "Benchmark mail door\r\n\r\n" + std::string(kSummaryHeading) + "\r\n\r\n";
  std::vector<MailIndexEntry> index;
  size_t screens_hint = 0;
  for (uint32_t count = 1; count <= messages; ++count) {
    const uint16_t number = static_cast<uint16_t>(count);
    // The netmail area first, then messages spread over the echo areas.
    const size_t area = number <= 20 ? 1 : 2 + (number * 3) % (areas.size() - 2);
    const std::string from = kNames[random.Next() % kNameCount];
    const std::string subject = "Re: benchmark thread " + std::to_string(number / 4);
    MailIndexEntry entry;
    entry.number = number;
    entry.area = static_cast<uint16_t>(area);
    entry.to_user = number % 11 == 0 && number <= kFirstMessages ? 1 : 0;
    entry.offset = static_cast<uint32_t>(batch.size());
    index.push_back(entry);

    BatchHeader header;
    header.to = entry.to_user ? "Bench User" : kNames[random.Next() % kNameCount];
    header.from = from;
    header.subject = subject;
    header.number = number;
    if (number > 1 && number % 4 != 1) header.thread_text = " " + std::to_string(number - 1);
    if (number % 4 != 0 && number < messages) header.thread_text += " " + std::to_string(number + 1);
    header.date_text = "15 Jan 26 10:" + std::to_string(10 + number % 50) + ":00  ";
    header.status = area == 1 ? "Private" : "Public";
    header.received = number % 3 == 0;
    header.area_name = areas[area].name;
    header.area_number = static_cast<uint16_t>(area);
    const size_t lines = BodyLines(random);
    screens_hint += 1 + (lines + 5) / 21;
    batch += FormatBatchHeader(header) + "\r\n";
    batch += Body(random, number, lines);
    batch += std::string(kSeparatorLine) + "\r\n";
    summary += FormatSummaryLine(number, areas[area].name, from, subject);
  }
  WriteFile(dir + "BATBMAIL.KOB", batch);
  // Without the 1Ah padding of a block writer, as earlier versions needed.
  std::string index_file;
  if (messages > kFirstMessages) {
    index_file = EncodeMailIndexBlocks(index);
  } else {
    for (const MailIndexEntry& entry : index) index_file += EncodeIndexRecord(entry);
  }
  WriteFile(dir + "MAILBIDX.KOB", index_file);
  WriteFile(dir + "SUMMARYB.KOB", summary);
  std::printf("%s: %zu areas, %d AKAs, %u messages, batch file %zu bytes, about %zu screens\n",
              dir.empty() ? "." : dir.c_str(), areas.size(), kAkas, messages, batch.size(),
              screens_hint);
  return 0;
}
