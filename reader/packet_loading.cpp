#include "reader/packet_loading.h"

#include <algorithm>

#include "common/name_case.h"
#include "platform/dos_file.h"
#include "platform/table_heap.h"
#include "reader/console.h"
#include "reader/external_programs.h"
#include "reader/startup.h"

namespace {

// What one area costs on the table heap: its two texts plus the entry's
// fixed part.  An AKA costs its three words and a link.
constexpr size_t kAreaEntryOverhead = 16;
constexpr size_t kAkaEntryCost = 8;
// An area is refused when this little of the heap would remain.
constexpr size_t kHeapReserve = 256;

constexpr char kOriginFileName[] = "XORIGIN.KOB";

// The file's first `limit` bytes, read straight into the result: one read
// for the size the file has, and one more that finds its end.
std::string ReadWholeOrDie(const std::string& path, size_t limit) {
  DosFile file;
  MustOpenRead(path, file);
  uint64_t size = MustFileSize(file);
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, limit)), '\0');
  size_t got = bytes.empty() ? 0 : MustRead(file, &bytes[0], bytes.size());
  bytes.resize(got);
  // A file that grew since its size was taken is read on to the limit.
  char more[512];
  while (bytes.size() < limit) {
    size_t n = MustRead(file, more, std::min(sizeof more, limit - bytes.size()));
    if (n == 0) break;
    bytes.append(more, n);
  }
  MustClose(file);
  return bytes;
}

std::string Field(const std::string& record, size_t offset, size_t width) {
  return record.substr(offset, width);
}

}  // namespace

void LocatePacket() {
  bool missing = false;
  LocatePacketFile(g_files.areas, missing, true);
  LocatePacketFile(g_files.batch, missing, true);
  LocatePacketFile(g_files.index, missing, true);
  LocatePacketFile(g_files.user, missing, true);
  bool no_access = false;
  LocatePacketFile(g_files.access, no_access, false);
  LocatePacketFile(g_files.summary, missing, true);
  g_files.access_present = !no_access;
  if (g_files.access_present) {
    // Only the first 32768 bytes (4681 whole records) are ever used.
    g_access_image = ReadWholeOrDie(g_settings.drive + g_files.access, kAccessFileMax);
  }
  if (missing) {
    NewLine();
    WriteLine("Cannot start. Need KOB packet.");
    StopProgram();
  }
}

void LoadUserRecord() {
  std::string image = ReadWholeOrDie(g_settings.drive + g_files.user, kUserFileSize);
  if (image.size() < kUserFileMinimum) {
    WriteLine(g_files.user + " is too short");
    StopProgram();
  }
  image.resize(kUserFileSize, '\x1a');

  UserRecord& user = g_user;
  user.name = TrimRight(Field(image, 0, 25));
  CapitalizeName(user.name);
  bool has_alias = image[43] != '\x1a';
  if (has_alias) {
    user.alias = TrimRight(Field(image, 43, 25));
    CapitalizeName(user.alias);
  }
  user.origin_sum = GetWord(image, 25);
  user.origin_expected = user.origin_sum != 0;
  user.system_type = Field(image, 27, 4);
  user.point_net = GetWord(image, 33);
  user.zone = GetWord(image, 35);
  user.net = GetWord(image, 37);
  user.node = GetWord(image, 39);
  user.point = GetWord(image, 41);
  if (image[120] != '\x1a') user.bbs_id = TrimRight(Field(image, 120, 8));

  uint16_t stored = GetWord(image, 31);
  if (UserFileSum(image, has_alias) != stored) {
    // An alias edited after the door made the sum: drop it, try without.
    user.alias.clear();
    if (!has_alias || UserFileSum(image, false) != stored) {
      WriteLine(g_files.user + " is inconsistent.");
      StopProgram();
    }
  }
  user.system_prefix = SystemTypePrefix(user.system_type);
  user.qwk = user.system_type == "cQWK";
}

void LoadOrigin() {
  if (!g_user.origin_expected) return;
  std::string found = FindFileName(g_settings.drive + kOriginFileName);
  if (found.empty()) {
    WriteLine(g_settings.drive + kOriginFileName + " is missing");
    StopProgram();
  }
  std::string bytes = ReadWholeOrDie(g_settings.drive + found, 1u << 20);
  if (OriginSum(bytes) != g_user.origin_sum) {
    WriteLine(std::string(kOriginFileName) + " tampered with");
    StopProgram();
  }
  std::string text = CutAtEofMark(bytes);
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line = line.substr(0, 255);
  g_origin_line = (" * Origin: " + line).substr(0, 80);
}

std::string SystemTypePrefix(const std::string& code) {
  struct Row {
    const char* code;
    const char* prefix;
  };
  static const Row kRows[] = {
      {"QWIK", "Quick "}, {"REAC", "RA "},     {"OPUS", "Opus "},      {"MAXI", "Max "},
      {"MYR8", "TComm "}, {"TCOM", "TComm "},  {"SCRM", "Scream "},    {"SBBS", "Super "},
      {"PCBO", "PCBoard "},
  };
  for (const Row& row : kRows)
    if (code == row.code) return row.prefix;
  if (!code.empty() && code[0] == 'C') return "YDS ";
  if (code == "cQWK") return "VEMB ";
  if (code == "FIDO") return "Fido ";
  if (code == "MGCK") return "Magic ";
  if (code == "MAX2") return "Max ";
  return "VEMB ";
}

namespace {

// The AKA index of an address: 0 for the board itself, else its place in
// the AKA list (appended when new).
uint8_t AkaIndexFor(uint16_t zone, uint16_t net, uint16_t node) {
  if ((zone == 0 && net == 0 && node == 0) ||
      (zone == g_user.zone && net == g_user.net && node == g_user.node))
    return 0;
  for (size_t i = 0; i < g_akas.size(); ++i) {
    const FidoAddress& a = g_akas[i];
    if (a.zone == zone && a.net == net && a.node == node) return static_cast<uint8_t>(i + 1);
  }
  if (g_akas.size() >= 255) {
    WriteLine(g_files.access + " names more than 255 addresses");
    StopProgram();
  }
  if (!TableHeapTake(kAkaEntryCost)) {
    WriteLine("Out of heap space -- too many areas");
    StopProgram();
  }
  FidoAddress address;
  address.zone = zone;
  address.net = net;
  address.node = node;
  g_akas.push_back(address);
  return static_cast<uint8_t>(g_akas.size());
}

void SetAccess(AreaEntry& area) {
  if (g_files.access_present) {
    AccessRecord record;
    if (DecodeAccessRecord(g_access_image, static_cast<size_t>(area.number), record)) {
      area.access = record.access;
      area.aka_index = AkaIndexFor(record.zone, record.net, record.node);
    } else {
      area.access = 0;
      area.aka_index = 0;
    }
    return;
  }
  bool open = area.number == 0 || area.tag == "NETMAIL" || g_user.qwk;
  area.access = open ? 3 : 2;
  area.aka_index = 0;
}

size_t AreaCost(const AreaEntry& area) {
  return area.name.size() + area.tag.size() + kAreaEntryOverhead;
}

}  // namespace

void BuildAreaTable() {
  g_akas.clear();
  g_areas.clear();
  g_netmail_present = false;

  AreaEntry local;
  local.number = 0;
  local.name = "LOCAL";
  local.tag = "LOCAL";
  SetAccess(local);
  TableHeapTake(AreaCost(local));
  g_areas.push_back(local);

  std::vector<AreaListEntry> entries =
      DecodeAreaList(ReadWholeOrDie(g_settings.drive + g_files.areas, 1u << 24));
  // Room for every area at once: growing the table would hold two copies
  // of it for a moment.
  auto has_tag = [](const AreaListEntry& entry) { return !entry.tag.empty(); };
  g_areas.reserve(1 + static_cast<size_t>(std::count_if(
                          entries.begin(), entries.begin() + std::min<size_t>(entries.size(), 32768),
                          has_tag)));
  for (size_t k = 0; k < entries.size() && k <= 32767; ++k) {
    if (entries[k].tag.empty()) continue;
    AreaEntry area;
    area.number = static_cast<int16_t>(k);
    area.name = std::move(entries[k].name);
    area.tag = std::move(entries[k].tag);
    if (area.tag == "NETMAIL") g_netmail_present = true;
    SetAccess(area);
    if (k == 0) {
      g_areas[0] = area;
      continue;
    }
    if (TableHeapFree() <= kHeapReserve || !TableHeapTake(AreaCost(area))) {
      WriteLine("Out of heap space -- too many areas");
      StopProgram();
    }
    g_areas.push_back(std::move(area));
  }
}

namespace {

// The longest index file taken: the most records there may be, up to the
// end of their last 128-byte block.
constexpr uint64_t kIndexBlockSize = 128;
constexpr uint64_t kIndexFileMax =
    (kIndexMaxRecords * kIndexRecordSize + kIndexBlockSize - 1) / kIndexBlockSize * kIndexBlockSize;

// True when everything after the records the index may hold is 1Ah: the
// padding of the last block, no message.
bool OnlyPaddingBeyondLimit(const std::string& bytes) {
  const size_t limit = kIndexMaxRecords * kIndexRecordSize;
  return bytes.size() <= limit || bytes.find_first_not_of('\x1a', limit) == std::string::npos;
}

[[noreturn]] void TooManyMessages() {
  WriteLine("Too many messages.");
  StopProgram();
}

}  // namespace

void LoadMailIndex() {
  DosFile file;
  MustOpenRead(g_settings.drive + g_files.index, file);
  uint64_t size = MustFileSize(file);
  uint64_t records = size / kIndexRecordSize;
  WriteLine("Filesize: " + std::to_string(records));
  if (records > kIndexMaxRecords && size > kIndexFileMax) {
    MustClose(file);
    TooManyMessages();
  }
  std::string bytes(static_cast<size_t>(records * kIndexRecordSize), '\0');
  if (!bytes.empty()) MustReadExact(file, &bytes[0], bytes.size());
  MustClose(file);
  if (!OnlyPaddingBeyondLimit(bytes)) TooManyMessages();
  records = std::min<uint64_t>(records, kIndexMaxRecords);

  g_index = MailIndex();
  g_index.records.reserve(static_cast<size_t>(records));
  for (size_t i = 0; i < records; ++i)
    g_index.records.push_back(DecodeIndexRecord(bytes, i * kIndexRecordSize));
  // Messages are tallied by area number first and then given to the areas
  // in one pass, each number's to the first area of that number, as
  // CountMessage would count them one by one.
  std::vector<uint16_t> per_area(65536, 0);
  uint16_t lowest = 0xFFFF;
  for (const MailIndexEntry& entry : g_index.records) {
    if (entry.area == kIndexEndMark) break;
    if (entry.number < lowest) lowest = entry.number;
    if (entry.number > g_index.highest) g_index.highest = entry.number;
    ++per_area[entry.area];
    ++g_index.count;
  }
  if (g_index.count > 0) g_index.lowest = lowest;
  for (AreaEntry& area : g_areas) {
    if (area.number < 0) continue;
    uint16_t& tally = per_area[static_cast<uint16_t>(area.number)];
    area.message_count = static_cast<uint16_t>(area.message_count + tally);
    tally = 0;
  }
}

void OpenBatchFile() {
  MustOpenRead(g_settings.drive + g_files.batch, g_batch.file);
  g_batch.file_size = MustFileSize(g_batch.file);
  g_batch.block = -1;
  g_batch.window.clear();
}

MailIndexEntry ReadIndexEntry(uint32_t position) {
  if (position == 0 || position > g_index.records.size()) return MailIndexEntry();
  return g_index.records[position - 1];
}

void LoadBatchBlock(int64_t block) {
  if (g_batch.block == block) return;
  g_batch.window.assign(kBatchBlockSize, '\0');
  MustSeek(g_batch.file, static_cast<uint64_t>(block) * kBatchBlockSize);
  size_t got = 0;
  while (got < kBatchBlockSize) {
    size_t n = MustRead(g_batch.file, &g_batch.window[got], kBatchBlockSize - got);
    if (n == 0) break;
    got += n;
  }
  g_batch.window.resize(got);
  g_batch.block = block;
}

bool BatchByte(uint64_t offset, unsigned char& byte) {
  if (offset >= g_batch.file_size) return false;
  LoadBatchBlock(static_cast<int64_t>(offset / kBatchBlockSize));
  size_t in_block = static_cast<size_t>(offset % kBatchBlockSize);
  if (in_block >= g_batch.window.size()) return false;
  byte = static_cast<unsigned char>(g_batch.window[in_block]);
  return true;
}

// The first entry of that number.  The table is built in ascending order,
// so a binary search finds it; a table not in order (set up by hand) is
// walked from the start.
static AreaEntry* FindAreaEntry(int16_t area) {
  if (area < 0) return nullptr;
  auto below = [](const AreaEntry& entry, int16_t number) { return entry.number < number; };
  auto found = std::lower_bound(g_areas.begin(), g_areas.end(), area, below);
  if (found != g_areas.end() && found->number == area) return &*found;
  for (AreaEntry& entry : g_areas)
    if (entry.number == area) return &entry;
  return nullptr;
}

std::string AreaName(int16_t area) {
  const AreaEntry* entry = FindAreaEntry(area);
  return entry ? entry->name : std::string();
}

std::string AreaTag(int16_t area) {
  const AreaEntry* entry = FindAreaEntry(area);
  return entry ? entry->tag : std::string();
}

uint8_t AreaAccess(int16_t area) {
  const AreaEntry* entry = FindAreaEntry(area);
  return entry ? entry->access : 0;
}

uint8_t AreaAka(int16_t area) {
  const AreaEntry* entry = FindAreaEntry(area);
  return entry ? entry->aka_index : 0;
}

void CountMessage(int16_t area) {
  if (AreaEntry* entry = FindAreaEntry(area)) ++entry->message_count;
}
