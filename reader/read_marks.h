// The marks the user sets on the packet's messages (read, bookmarked), and
// the file VMBMARKS.VMB that keeps them from one run to the next.
//
// The file belongs to one packet: it carries a fingerprint of the mail
// index and the batch file's size, and marks written for another packet
// are ignored (and replaced at the next save).  It is written whole under
// a temporary name and renamed, like the reading state, so a kill or a
// full disk leaves the old marks or the new ones, never a mixture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/reader_state.h"

constexpr uint8_t kMarkRead = 0x01;
constexpr uint8_t kMarkBookmark = 0x02;

struct ReadMarks {
  // One byte of marks per index record: record k at k - 1.
  std::vector<uint8_t> marks;
  uint64_t fingerprint = 0;
  // Marks changed since the file was read or written.
  bool dirty = false;
};

// The marks of the loaded packet, program-wide like the mail index they
// belong to: loaded at start-up, set by the reading loop, read by the
// lists, saved at shut-down and whenever the reading state is.
extern ReadMarks g_marks;

// What tells one packet from another: every record of the index (number,
// area, to-user byte, offset), the batch file's size and a sample of its
// bytes (its first and last 512).
uint64_t PacketFingerprint(const MailIndex& index, uint64_t batch_size, const std::string& sample);

// The file's bytes for `marks` (the records 1 to marks.size()).
std::string EncodeReadMarks(const ReadMarks& marks);
// The marks of the file `bytes` when it was written for the packet of
// `fingerprint` with `count` records; false (and `marks` empty, sized for
// `count`) for a file of another packet or one that is damaged.
bool DecodeReadMarks(const std::string& bytes, uint64_t fingerprint, uint16_t count,
                     ReadMarks& marks);

// Reads VMBMARKS.VMB for the loaded packet (g_index, g_batch); a missing,
// damaged or foreign file gives no marks.
void LoadReadMarks(ReadMarks& marks);
// Writes the marks when they changed since the last read or write; a
// failure ends the program with the run-time error report, the old file
// left whole.
void SaveReadMarks(ReadMarks& marks);

bool HasMark(const ReadMarks& marks, uint32_t record, uint8_t mark);
void SetMark(ReadMarks& marks, uint32_t record, uint8_t mark, bool on);
// The number of records that carry `mark`.
uint32_t CountMarked(const ReadMarks& marks, uint8_t mark);
