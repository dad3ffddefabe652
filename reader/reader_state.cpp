// The reader's program-wide tables, their reset and the clock snapshot.
#include "reader/reader_state.h"

#include "platform/clock.h"
#include "platform/table_heap.h"
#include "reader/console.h"
#include "reader/read_marks.h"

ReaderSettings g_settings;
ReadingState g_state;
ClockSnapshot g_clock;
UserRecord g_user;
std::vector<AreaEntry> g_areas;
std::vector<FidoAddress> g_akas;
MailIndex g_index;
BatchBlockCache g_batch;
PacketFileNames g_files;
std::string g_origin_line;
bool g_netmail_present = false;
std::string g_access_image;

void ResetReaderState() {
  if (g_batch.file.IsOpen()) DosClose(g_batch.file);
  g_settings = ReaderSettings();
  g_state = ReadingState();
  g_clock = ClockSnapshot();
  g_user = UserRecord();
  g_areas.clear();
  g_akas.clear();
  g_index = MailIndex();
  g_batch = BatchBlockCache();
  g_files = PacketFileNames();
  g_origin_line.clear();
  g_netmail_present = false;
  ForgetPacketColours();
  g_access_image.clear();
  g_marks = ReadMarks();
  TableHeapReset();
}

ClockSnapshot TakeClockSnapshot() {
  LocalTime now = PlatformNow();
  g_clock.year = now.year;
  g_clock.month = now.month;
  g_clock.day = now.day;
  g_clock.weekday = static_cast<uint16_t>(now.weekday + 1);
  g_clock.hour = now.hour;
  g_clock.minute = now.minute;
  g_clock.second = now.second;
  return g_clock;
}
