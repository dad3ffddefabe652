// Start-up loading of the KOB packet: finding its files, the user record,
// the origin line and the mail index.
#include "reader/packet_loading.h"

#include <algorithm>

#include "common/kob_format.h"
#include "common/name_case.h"
#include "common/packet_commit.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/area_table.h"
#include "reader/console.h"
#include "reader/external_programs.h"

namespace {

constexpr char kOriginFileName[] = "XORIGIN.KOB";

}  // namespace

std::string LocatePacket() {
  // A commit the converter marked but did not finish is finished first, so
  // the packet found is the old one or the new one whole.
  FinishPacketCommit(g_settings.drive);
  bool missing = false;
  LocatePacketFile(g_files.areas, missing, true);
  LocatePacketFile(g_files.batch, missing, true);
  LocatePacketFile(g_files.index, missing, true);
  LocatePacketFile(g_files.user, missing, true);
  bool no_access = false;
  LocatePacketFile(g_files.access, no_access, false);
  LocatePacketFile(g_files.summary, missing, true);
  g_files.access_present = !no_access;
  std::string access_image;
  if (g_files.access_present) {
    // Only the first 32768 bytes (4681 whole records) are ever used.
    access_image = MustReadUpTo(g_settings.drive + g_files.access, kAccessFileMax);
  }
  if (missing) {
    NewLine();
    WriteLine("Cannot start. Need KOB packet.");
    StopProgram();
  }
  return access_image;
}

void LoadUserRecord() {
  std::string image = MustReadUpTo(g_settings.drive + g_files.user, kUserFileSize);
  if (image.size() < kUserFileMinimum) {
    WriteLine(g_files.user + " is too short");
    StopProgram();
  }
  const UserFileFields fields = DecodeUserFile(image);

  UserRecord& user = g_user;
  user.name = fields.name;
  CapitalizeName(user.name);
  if (fields.has_alias) {
    user.alias = fields.alias;
    CapitalizeName(user.alias);
  }
  user.origin_sum = fields.origin_sum;
  user.origin_expected = user.origin_sum != 0;
  user.system_type = fields.system_type;
  user.point_net = fields.point_net;
  user.zone = fields.zone;
  user.net = fields.net;
  user.node = fields.node;
  user.point = fields.point;
  if (fields.has_bbs_id) user.bbs_id = fields.bbs_id;
  user.end_mark_area = fields.end_mark_area;

  if (UserFileSum(image, fields.has_alias) != fields.stored_sum) {
    // An alias edited after the door made the sum: drop it, try without.
    user.alias.clear();
    if (!fields.has_alias || UserFileSum(image, false) != fields.stored_sum) {
      WriteLine(g_files.user + " is inconsistent.");
      StopProgram();
    }
  }
  user.system_prefix = SystemTypePrefix(user.system_type);
  user.qwk = user.system_type == "cQWK";
}

void LoadOrigin() {
  if (!g_user.origin_expected) return;
  std::string found = FindFirstFile(g_settings.drive + kOriginFileName);
  if (found.empty()) {
    WriteLine(g_settings.drive + kOriginFileName + " is missing");
    StopProgram();
  }
  std::string bytes = MustReadUpTo(g_settings.drive + found, 1u << 20);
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

  static uint32_t loadings = 0;
  g_index = MailIndex();
  g_index.load_number = ++loadings;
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

MailIndexEntry ReadIndexEntry(uint32_t position) {
  if (position == 0 || position > g_index.records.size()) return MailIndexEntry();
  return g_index.records[position - 1];
}
