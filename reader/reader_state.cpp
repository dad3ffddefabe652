// The reader's program-wide tables, their reset and the clock snapshot.
#include "reader/reader_state.h"

#include "platform/clock.h"
#include "platform/table_heap.h"
#include "reader/console.h"
#include "reader/read_marks.h"

ReaderSettings g_settings;
ReadingState g_state;
UserRecord g_user;
std::vector<AreaEntry> g_areas;
std::vector<FidoAddress> g_akas;
MailIndex g_index;
BatchBlockCache g_batch;
PacketFileNames g_files;
std::string g_origin_line;
bool g_netmail_present = false;

void ResetReaderState() {
  if (g_batch.file.IsOpen()) DosClose(g_batch.file);
  g_settings = ReaderSettings();
  g_state = ReadingState();
  g_user = UserRecord();
  g_areas.clear();
  g_akas.clear();
  g_index = MailIndex();
  g_batch = BatchBlockCache();
  g_files = PacketFileNames();
  g_origin_line.clear();
  g_netmail_present = false;
  ForgetPacketColours();
  g_marks = ReadMarks();
  TableHeapReset();
}

ClockSnapshot TakeClockSnapshot() {
  LocalTime now = PlatformNow();
  ClockSnapshot snapshot;
  snapshot.year = now.year;
  snapshot.month = now.month;
  snapshot.day = now.day;
  snapshot.weekday = static_cast<uint16_t>(now.weekday + 1);
  snapshot.hour = now.hour;
  snapshot.minute = now.minute;
  snapshot.second = now.second;
  return snapshot;
}
