// Looking up a message's board number in QWKNUMQ.KOB.
#include "reader/composing/board_numbers.h"

#include <string>

#include "common/kob_format.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kRecordSize = 4;  // record k: message k + 1

}  // namespace

// Read when a reply needs it: one record, no table held in memory.
uint32_t BoardNumberOf(uint16_t message_number) {
  if (message_number == 0) return 0;
  DosFile file;
  if (DosOpenRead(g_settings.drive + "QWKNUMQ.KOB", file) != kDosOk) return 0;
  std::string record(kRecordSize, '\0');
  size_t got = 0;
  const bool read = DosSeek(file, (message_number - 1u) * uint64_t{kRecordSize}) == kDosOk &&
                    DosRead(file, &record[0], kRecordSize, got) == kDosOk && got == kRecordSize;
  DosClose(file);
  return read ? GetLong(record, 0) : 0;
}
