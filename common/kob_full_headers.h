// The full-header file of a packet from vembqwk (QWKHDRQ.KOB): for each
// message what its four header lines cannot hold.  Record k (12 bytes, for
// message k + 1): the offset (32 bits) of the message's full fields in the
// file, 0 for none; how many messages of the packet answer it; the next
// and the previous answer of the message it answers; how many lines at the
// start of its text give the full fields again (extended QWK); a zero
// byte.  The full fields, after the records: To, From and Subject, each a
// length byte (at most 72; 0 where the header line's field is whole) and
// its characters.  A packet without long fields and without messages of
// several answers has no such file, and a door's packet never has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern const char kFullHeaderFileName[];  // "QWKHDRQ.KOB"
constexpr size_t kFullHeaderRecordSize = 12;
constexpr size_t kFullHeaderFieldMax = 72;

struct FullHeaderRecord {
  uint32_t fields_offset = 0;
  uint16_t answer_count = 0;
  uint16_t next_answer = 0;      // message number, 0 for none
  uint16_t previous_answer = 0;  // message number, 0 for none
  uint8_t extended_lines = 0;
};

// "" where the header line's own field is whole.
struct FullHeaderFields {
  std::string to, from, subject;
  bool Any() const { return !to.empty() || !from.empty() || !subject.empty(); }
};

std::string EncodeFullHeaderRecord(const FullHeaderRecord& record);
// The record at `offset` of `bytes` (kFullHeaderRecordSize bytes there).
FullHeaderRecord DecodeFullHeaderRecord(const std::string& bytes, size_t offset = 0);
std::string EncodeFullHeaderFields(const FullHeaderFields& fields);
// The fields at the start of `bytes`; false when they are damaged (a
// length above 72, or the bytes end first).
bool DecodeFullHeaderFields(const std::string& bytes, FullHeaderFields& fields);
// The longest the fields of one message take in the file.
constexpr size_t kFullHeaderFieldsMaxSize = 3 * (1 + kFullHeaderFieldMax);

// The whole file: a record for every message, `fields[k]` the full fields
// of message k + 1 (none where it is empty); their offsets are filled in.
std::string EncodeFullHeaderFile(std::vector<FullHeaderRecord> records,
                                 const std::vector<FullHeaderFields>& fields);
