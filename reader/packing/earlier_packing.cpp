// Finding the packed files an earlier packing left, checking that their
// messages can be taken, and copying them into the new packed file.
#include "reader/packing/earlier_packing.h"

#include <algorithm>

#include "common/qwk_format.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/file_map.h"
#include "platform/program_exit.h"
#include "reader/console.h"
#include "reader/packing/earlier_archive.h"
#include "reader/packing/packet_header.h"
#include "reader/packing/packing_end.h"

namespace {

// Carries messages from packed files of an earlier packing over into a new one. EarlierMessageFile
// and EarlierFidoPackets map the candidate files and have the two span functions check their
// structure, which yields a list of paths with the byte range of their messages.
// CopyEarlierMessages reads those ranges again from disk, so DeleteEarlierPacked may run only
// after the copying.
constexpr size_t kCopyChunk = 64 * 1024;
// A packed message: its type word, six words of addresses, attribute and
// cost, then five texts each ended by a zero byte (date, to, from,
// subject, body).
constexpr size_t kFixedMessageFields = 14;
constexpr int kMessageTexts = 5;

// Low byte first: 02 00 gives 2. The caller makes sure that two bytes are there, and the unsigned
// casts keep bytes from 80h up from being sign-extended.
uint16_t WordAt(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The block count of the QWK header at `at`: its digits, blank-padded.
uint64_t BlockCountAt(std::string_view bytes, size_t at) {
  std::string_view field = bytes.substr(at + kQwkBlockCountOffset, kQwkBlockCountWidth);
  uint64_t count = 0;
  size_t k = 0;
  for (; k < field.size() && field[k] >= '0' && field[k] <= '9'; ++k) count = count * 10 + static_cast<uint64_t>(field[k] - '0');
  // Only blanks may follow the digits. A field that is empty, starts with a blank or has anything
  // else in it gives 0, which QwkMessagesSpan rejects.
  for (; k < field.size(); ++k)
    if (field[k] != ' ') return 0;
  return count;
}

// The whole file at `path` mapped into `map`; false when it cannot be read.
bool MapWhole(const std::string& path, FileMap& map) {
  DosFile file;
  if (DosOpenRead(path, file) != 0) return false;
  const bool mapped = DosMapFile(file, map) == 0;
  DosClose(file);
  return mapped && !FileMapWasCut(map);
}

std::string_view Bytes(const FileMap& map) { return std::string_view(map.data, map.size); }

}  // namespace

// Accepts a file only if its block counts lead exactly to its end. In a file of 10 blocks, counts
// of 4 and 5 move from block 1 to 5 to 10; a second count of 6 would overrun and fail.
bool QwkMessagesSpan(std::string_view bytes, const std::string& first_block, EarlierPacked& span) {
  if (bytes.size() < kQwkBlockSize || bytes.size() % kQwkBlockSize != 0) return false;
  if (bytes.substr(0, kQwkBlockSize) != first_block) return false;
  size_t at = kQwkBlockSize;
  while (at < bytes.size()) {
    const uint64_t count = BlockCountAt(bytes, at);
    // A count of 0 would keep the walk in place forever. Dividing the remaining size, not
    // multiplying the count, avoids overflow.
    if (count == 0 || count > (bytes.size() - at) / kQwkBlockSize) return false;
    at += static_cast<size_t>(count) * kQwkBlockSize;
  }
  span.begin = kQwkBlockSize;
  span.end = bytes.size();
  return true;
}

bool FidoMessagesSpan(std::string_view bytes, const std::string& header, EarlierPacked& span) {
  if (bytes.size() < kPacketHeaderSize + 2) return false;
  for (size_t k = 0; k < kPacketHeaderSize; ++k) {
    // The date bytes may differ between packings; the rest of the header must match the new one.
    const bool date = k >= kPacketDateOffset && k < kPacketDateOffset + kPacketDateSize;
    if (!date && bytes[k] != header[k]) return false;
  }
  size_t at = kPacketHeaderSize;
  for (;;) {
    if (bytes.size() - at < 2) return false;
    const uint16_t type = WordAt(bytes, at);
    if (type == 0) break;
    if (type != 2 || bytes.size() - at < kFixedMessageFields) return false;
    at += kFixedMessageFields;
    for (int text = 0; text < kMessageTexts; ++text) {
      const size_t end = bytes.find('\0', at);
      if (end == std::string_view::npos) return false;
      at = end + 1;
    }
  }
  // The closing zero word must be the last thing in the file. The span stops before it, so that
  // further messages can follow the copied ones.
  if (at + 2 != bytes.size()) return false;
  span.begin = kPacketHeaderSize;
  span.end = at;
  return true;
}

std::vector<EarlierPacked> EarlierMessageFile(const std::string& path,
                                              const std::string& first_block) {
  std::vector<EarlierPacked> earlier;
  if (!DosNameTaken(path)) return earlier;
  EarlierPacked span;
  span.path = path;
  FileMap map;
  if (MapWhole(path, map) && QwkMessagesSpan(Bytes(map), first_block, span)) {
    // A file with only its first block is valid but has nothing to carry over, so it is neither
    // listed nor kept aside.
    if (span.end > span.begin) earlier.push_back(span);
    return earlier;
  }
  // The mapping is released before KeepAside renames the file.
  DosUnmapFile(map);
  if (!KeepAside(path, 'M', "message file")) StopWithNothingPacked();
  return earlier;
}

std::vector<EarlierPacked> EarlierFidoPackets(const std::string& folder, const std::string& header) {
  std::vector<std::string> names = FindFiles(folder + "*.PKT");
  // Sorting makes the order of the copied messages depend on the file names, not on the
  // directory's order.
  std::sort(names.begin(), names.end());
  std::vector<EarlierPacked> earlier;
  for (const std::string& name : names) {
    EarlierPacked span;
    span.path = folder + name;
    FileMap map;
    // A packet that does not match is left where it is. One that matches but holds no messages is
    // still listed: nothing is copied from it, but DeleteEarlierPacked removes it.
    if (MapWhole(span.path, map) && FidoMessagesSpan(Bytes(map), header, span)) earlier.push_back(span);
  }
  return earlier;
}

void CopyEarlierMessages(OutputFile& out, const std::vector<EarlierPacked>& earlier) {
  for (const EarlierPacked& file : earlier) {
    if (file.end <= file.begin) continue;
    WriteLine("The replies left in " + file.path + " by an earlier packing go in as well.");
    DosFile in;
    int error = DosOpenRead(file.path, in);
    if (error == 0) error = DosSeek(in, file.begin);
    std::string chunk;
    for (uint64_t at = file.begin; error == 0 && at < file.end;) {
      // A span of 150000 bytes goes over in chunks of 65536, 65536 and 18928.
      chunk.resize(static_cast<size_t>(std::min<uint64_t>(kCopyChunk, file.end - at)));
      size_t got = 0;
      error = DosRead(in, &chunk[0], chunk.size(), got);
      // A short read means the file has shrunk since it was checked; it counts as an error so that
      // a partial message does not pass for a whole one.
      if (error == 0 && got != chunk.size()) error = kDosReadFault;
      if (error == 0) OutputText(out, chunk);
      at += got;
    }
    if (in.IsOpen()) DosClose(in);
    // Failures are reported through out.error, where an error already recorded is kept.
    if (error != 0 && out.error == 0) out.error = error;
    NewLine();
  }
}

void DeleteEarlierPacked(const std::vector<EarlierPacked>& earlier, const std::string& packed_path) {
  for (const EarlierPacked& file : earlier) {
    // An earlier file with the same path as packed_path is spared, as deleting it would remove the
    // packed file itself.
    if (file.path != packed_path) DosDelete(file.path);
  }
}
