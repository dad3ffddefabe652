// The reader's program-wide tables and the clock snapshot.
#include "reader/reader_state.h"

#include "platform/clock.h"

// Defines the tables that the reader's files share, each starting from its type's defaults, and
// copies the platform's clock into a snapshot.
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

ClockSnapshot TakeClockSnapshot() {
  LocalTime now = PlatformNow();
  ClockSnapshot snapshot;
  snapshot.year = now.year;
  snapshot.month = now.month;
  snapshot.day = now.day;
  // The platform counts from 0 for Sunday: Saturday's 6 becomes 7.
  snapshot.weekday = static_cast<uint16_t>(now.weekday + 1);
  snapshot.hour = now.hour;
  snapshot.minute = now.minute;
  snapshot.second = now.second;
  return snapshot;
}
