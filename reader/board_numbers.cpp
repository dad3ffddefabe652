// Looking up a message's board number in QWKNUMQ.KOB.
#include "reader/board_numbers.h"

#include <string>

#include "common/kob_format.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kRecordSize = 4;  // record k: message k + 1
constexpr const char* kFileName = "QWKNUMQ.KOB";

}  // namespace

bool OpenConverterSideFile(const std::string& drive, const char* name, DosFile& file) {
  // The system type is tested first, so for other packets the file is not even opened.
  return g_user.qwk && DosOpenRead(drive + name, file) == kDosOk;
}

// Read when a reply needs it: one record, no table held in memory.
uint32_t BoardNumberOf(const std::string& drive, uint16_t message_number) {
  // Without this test 0 - 1u would wrap round to a huge record number.
  if (message_number == 0) return 0;
  DosFile file;
  if (!OpenConverterSideFile(drive, kFileName, file)) return 0;
  std::string record(kRecordSize, '\0');
  size_t got = 0;
  // Message 3 is read from byte 8. A failed seek or a record cut short by the file's end counts as
  // no number.
  const bool read = DosSeek(file, (message_number - 1u) * uint64_t{kRecordSize}) == kDosOk &&
                    DosRead(file, &record[0], kRecordSize, got) == kDosOk && got == kRecordSize;
  DosClose(file);
  return read ? GetLong(record, 0) : 0;
}

std::vector<uint32_t> ReadBoardNumbers(const std::string& drive, size_t count) {
  DosFile file;
  if (!OpenConverterSideFile(drive, kFileName, file)) return {};
  std::string bytes(count * kRecordSize, '\0');
  size_t got = 0;
  // With a count of 0 there is nothing to read, and a failed read counts as no bytes, so all
  // numbers stay 0.
  if (!bytes.empty() && DosRead(file, &bytes[0], bytes.size(), got) != kDosOk) got = 0;
  DosClose(file);
  std::vector<uint32_t> numbers(count, 0);
  // Only whole records are taken: 10 bytes read for a count of 4 fill two numbers and leave the
  // other two 0.
  for (size_t k = 0; (k + 1) * kRecordSize <= got; ++k) numbers[k] = GetLong(bytes, k * kRecordSize);
  return numbers;
}
