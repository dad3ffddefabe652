// The area list (AREAS?.KOB) and the access file (ACCESS?.KOB): the
// packet's areas, and how messages are written and signed in each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kob_fields.h"

// The characters of an area's name and tag the reader keeps.
constexpr size_t kAreaFieldMax = 36;

struct AreaListEntry {
  std::string name;  // field 1; at most 36 kept by the reader
  std::string tag;   // field 2; "" = unused area number, "NETMAIL" = netmail
};
std::string EncodeAreaList(const std::vector<AreaListEntry>& entries);
// Entry k of the result is area k.  Stops at the physical end or the first
// 1Ah; each field keeps its first 36 characters.
std::vector<AreaListEntry> DecodeAreaList(const std::string& file_bytes);

// --- Access file (ACCESS?.KOB) ------------------------------------------
constexpr size_t kAccessRecordSize = 7;
constexpr size_t kAccessFileMax = 32768;
struct AccessRecord {
  uint8_t access = 0;  // the bits below
  uint16_t zone = 0, net = 0, node = 0;
};
// The access byte: which messages an area takes and how they are signed.
// Neither private nor public makes it a read-only area.
constexpr uint8_t kAccessPrivate = 0x01;        // private messages
constexpr uint8_t kAccessPublic = 0x02;         // public messages
constexpr uint8_t kAccessNoOrigin = 0x04;       // no origin line (a tag line may stand)
constexpr uint8_t kAccessAliasOrCrash = 0x10;   // alias asked for; netmail may be crash
constexpr uint8_t kAccessOwnOrigin = 0x20;      // the ORIGIN setting's line, not the packet's
constexpr uint8_t kAccessAliasRequired = 0x40;  // always under the alias
std::string EncodeAccessRecord(const AccessRecord& record);
// Record k of an access file image; false when it lies beyond its end or
// beyond its first kAccessFileMax bytes (the part the reader uses).
bool DecodeAccessRecord(const std::string& file_bytes, size_t k, AccessRecord& record);
