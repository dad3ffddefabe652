// The reader's area table: built from the area list and the access file,
// with its look-ups by area number, and the system-type prefixes.
#include "reader/area_table.h"

#include <algorithm>

#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "platform/table_heap.h"
#include "reader/console.h"

namespace {

// What one area costs on the table heap: its two texts plus the entry's
// fixed part.  An AKA costs its three words and a link.
constexpr size_t kAreaEntryOverhead = 16;
constexpr size_t kAkaEntryCost = 8;
// An area is refused when this little of the heap would remain.
constexpr size_t kHeapReserve = 256;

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

void SetAccess(AreaEntry& area, const std::string& access_image) {
  if (g_files.access_present) {
    AccessRecord record;
    if (DecodeAccessRecord(access_image, static_cast<size_t>(area.number), record)) {
      area.access = record.access;
      area.aka_index = AkaIndexFor(record.zone, record.net, record.node);
    } else {
      area.access = 0;
      area.aka_index = 0;
    }
    return;
  }
  bool open = area.number == 0 || area.tag == "NETMAIL" || g_user.qwk;
  area.access = open ? kAccessPrivate | kAccessPublic : kAccessPublic;
  area.aka_index = 0;
}

size_t AreaCost(const AreaEntry& area) {
  return area.name.size() + area.tag.size() + kAreaEntryOverhead;
}

}  // namespace

void BuildAreaTable(const std::string& access_image) {
  g_akas.clear();
  g_areas.clear();
  g_netmail_present = false;

  AreaEntry local;
  local.number = 0;
  local.name = "LOCAL";
  local.tag = "LOCAL";
  SetAccess(local, access_image);
  TableHeapTake(AreaCost(local));
  g_areas.push_back(local);

  std::vector<AreaListEntry> entries =
      DecodeAreaList(MustReadUpTo(g_settings.drive + g_files.areas, 1u << 24));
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
    SetAccess(area, access_image);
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

// A system type's prefix: a whole code, or the first letter only.
struct SystemTypeRow {
  const char* code;
  bool first_letter_only;
  const char* prefix;
};
const SystemTypeRow kSystemTypes[] = {
    {"QWIK", false, "Quick "},  {"REAC", false, "RA "},     {"OPUS", false, "Opus "},
    {"MAXI", false, "Max "},    {"MYR8", false, "TComm "},  {"TCOM", false, "TComm "},
    {"SCRM", false, "Scream "}, {"SBBS", false, "Super "},  {"PCBO", false, "PCBoard "},
    {"C", true, "YDS "},        {"cQWK", false, "VEMB "},   {"FIDO", false, "Fido "},
    {"MGCK", false, "Magic "},  {"MAX2", false, "Max "},
};

}  // namespace

std::string SystemTypePrefix(const std::string& code) {
  for (const SystemTypeRow& row : kSystemTypes) {
    const bool match = row.first_letter_only ? !code.empty() && code[0] == row.code[0]
                                             : code == row.code;
    if (match) return row.prefix;
  }
  return "VEMB ";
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

int16_t FirstAreaWhere(const std::function<bool(const AreaEntry&)>& wanted) {
  for (const AreaEntry& entry : g_areas)
    if (wanted(entry)) return entry.number;
  return -1;
}

void CountMessage(int16_t area) {
  if (AreaEntry* entry = FindAreaEntry(area)) ++entry->message_count;
}
