// VMBMARKS.VMB: the read and bookmark marks of the packet's messages.
//
// Layout (little-endian): "VMBMARKS", the format number 1 (16 bits), the
// number of index records (16 bits), the packet's fingerprint (64 bits),
// then one byte per record: 01h read, 02h bookmarked.
#include "reader/read_marks.h"

#include <algorithm>

#include "common/kob_fields.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "reader/batch_file.h"

// Keeps one byte of marks per index record in memory and carries the table to and from disk.
// Loading recomputes the packet's fingerprint from g_index and g_batch, and the decoder takes the
// stored bytes only when format, count and fingerprint all agree. SetMark raises the dirty flag
// without which a save does nothing. The index and the batch file must be loaded first, since both
// the table's size and the fingerprint come from them.
ReadMarks g_marks;

namespace {

constexpr const char* kMarksFileName = "VMBMARKS.VMB";
constexpr const char* kMarksTemporary = "VMBMARKS.$$$";
const std::string kMagic = "VMBMARKS";
constexpr uint16_t kFormat = 1;
constexpr size_t kHeaderSize = 20;
constexpr uint8_t kKnownMarks = kMarkRead | kMarkBookmark;

// One 64-bit mixing step (the finaliser of MurmurHash3): every input bit
// reaches every output bit.
uint64_t Mix(uint64_t hash, uint64_t value) {
  // The added constant matters for zeros: the shifts and multiplications below turn 0 into 0, so a
  // zero mixed into a zero hash would leave no trace.
  hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  return hash;
}

// The batch file's first and last bytes, which a new packet of the same
// shape (index and size) still changes.
std::string BatchSample() {
  constexpr uint64_t kSampleSize = 512;
  std::string sample;
  const uint64_t size = g_batch.file_size;
  const uint64_t tail = size > kSampleSize ? size - kSampleSize : 0;
  unsigned char byte = 0;
  for (uint64_t at = 0; at < size && at < kSampleSize && BatchByte(at, byte); ++at) sample += static_cast<char>(byte);
  // Starting at 512 or later keeps a byte from being sampled twice: with 700 bytes the tail would
  // begin at 188, but this loop takes 512 to 699. A file of 512 bytes or fewer adds nothing here.
  for (uint64_t at = std::max(tail, kSampleSize); at < size && BatchByte(at, byte); ++at) sample += static_cast<char>(byte);
  return sample;
}

uint64_t LoadedPacketFingerprint() {
  return PacketFingerprint(g_index, g_batch.file_size, BatchSample());
}

}  // namespace

// Each step feeds the next, so a change in the order or choice of values makes marks already on
// disk count as foreign.
uint64_t PacketFingerprint(const MailIndex& index, uint64_t batch_size, const std::string& sample) {
  uint64_t hash = Mix(0, batch_size);
  for (unsigned char byte : sample) hash = Mix(hash, byte);
  hash = Mix(hash, index.count);
  for (size_t k = 0; k < index.count && k < index.records.size(); ++k) {
    const MailIndexEntry& entry = index.records[k];
    // The fields take separate bit ranges: number 5, area 2 and to-user 1 give 0005000201000000h.
    hash = Mix(hash, (uint64_t{entry.number} << 48) | (uint64_t{entry.area} << 32) |
                         (uint64_t{entry.to_user} << 24));
    hash = Mix(hash, entry.offset);
  }
  return hash;
}

std::string EncodeReadMarks(const ReadMarks& marks) {
  std::string bytes(kHeaderSize, '\0');
  bytes.replace(0, kMagic.size(), kMagic);
  PutWord(bytes, 8, kFormat);
  PutWord(bytes, 10, static_cast<uint16_t>(marks.marks.size()));
  PutLong(bytes, 12, static_cast<uint32_t>(marks.fingerprint));
  PutLong(bytes, 16, static_cast<uint32_t>(marks.fingerprint >> 32));
  bytes.append(marks.marks.begin(), marks.marks.end());
  return bytes;
}

// The table is blanked before any test, so a refusal still leaves one that fits the packet.
bool DecodeReadMarks(const std::string& bytes, uint64_t fingerprint, uint16_t count,
                     ReadMarks& marks) {
  marks.marks.assign(count, 0);
  marks.fingerprint = fingerprint;
  marks.dirty = false;
  // Tested first, because the reads below rely on a full header and `count` mark bytes.
  if (bytes.size() != kHeaderSize + count) return false;
  if (bytes.compare(0, kMagic.size(), kMagic) != 0 || GetWord(bytes, 8) != kFormat) return false;
  if (GetWord(bytes, 10) != count) return false;
  const uint64_t stored = GetLong(bytes, 12) | (uint64_t{GetLong(bytes, 16)} << 32);
  if (stored != fingerprint) return false;
  for (size_t k = 0; k < count; ++k) {
    // One unknown bit, such as 04h, rejects the whole file.
    if ((static_cast<uint8_t>(bytes[kHeaderSize + k]) & ~kKnownMarks) != 0) {
      marks.marks.assign(count, 0);
      return false;
    }
  }
  for (size_t k = 0; k < count; ++k) marks.marks[k] = static_cast<uint8_t>(bytes[kHeaderSize + k]);
  return true;
}

void LoadReadMarks(ReadMarks& marks) {
  marks.marks.assign(g_index.count, 0);
  marks.dirty = false;
  DosFile file;
  if (DosOpenRead(kMarksFileName, file) != kDosOk) return;
  // The most a file of this packet holds; a longer one is not ours.
  std::string bytes(kHeaderSize + g_index.count + 1, '\0');
  size_t got = 0;
  if (DosRead(file, &bytes[0], bytes.size(), got) != kDosOk) got = 0;
  bytes.resize(got);
  DosClose(file);
  DecodeReadMarks(bytes, LoadedPacketFingerprint(), g_index.count, marks);
}

void SaveReadMarks(ReadMarks& marks) {
  if (!marks.dirty) return;
  // Computed anew, since a load that found no file leaves the fingerprint unset.
  marks.fingerprint = LoadedPacketFingerprint();
  const std::string bytes = EncodeReadMarks(marks);
  DosFile file;
  int error = DosCreate(kMarksTemporary, file);
  if (error == kDosOk) error = DosWrite(file, bytes.data(), bytes.size());
  // The data is committed before the rename puts it in the old file's place.
  if (error == kDosOk) error = DosCommit(file);
  // Closed even after a failed write, with the first error kept for the report.
  const int closed = file.IsOpen() ? DosClose(file) : kDosOk;
  if (error == kDosOk) error = closed;
  if (error == kDosOk) error = DosRename(kMarksTemporary, kMarksFileName);
  if (error != kDosOk) {
    // The old file is still whole; only the unfinished copy goes.
    DosDelete(kMarksTemporary);
    RunTimeError(error);
  }
  marks.dirty = false;
}

bool HasMark(const ReadMarks& marks, uint32_t record, uint8_t mark) {
  return record >= 1 && record <= marks.marks.size() && (marks.marks[record - 1] & mark) != 0;
}

// Records count from 1, and others are ignored. Setting a bit already set leaves `dirty` alone,
// which spares a save.
void SetMark(ReadMarks& marks, uint32_t record, uint8_t mark, bool on) {
  if (record < 1 || record > marks.marks.size()) return;
  uint8_t& byte = marks.marks[record - 1];
  const uint8_t changed = on ? static_cast<uint8_t>(byte | mark) : static_cast<uint8_t>(byte & ~mark);
  if (changed == byte) return;
  byte = changed;
  marks.dirty = true;
}

uint32_t CountMarked(const ReadMarks& marks, uint8_t mark) {
  uint32_t count = 0;
  for (uint8_t byte : marks.marks) count += (byte & mark) != 0;
  return count;
}
