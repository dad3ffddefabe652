// The reader's program-wide tables.  Each is owned by the file that fills
// it (named beside it) and read by the others.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fido_address.h"
#include "common/kob_format.h"
#include "platform/dos_file.h"

// -2 all areas, -1 messages to the user, 0 or more one area.
using AreaSelector = int16_t;
constexpr AreaSelector kAllAreas = -2;
constexpr AreaSelector kMyMail = -1;

// The SCREEN setting's value when the settings file gives none.
constexpr uint16_t kScreenNotSet = 256;

// The date and time at one moment (TakeClockSnapshot).
struct ClockSnapshot {
  uint16_t year = 0, month = 0, day = 0;
  uint16_t weekday = 0;  // 1 = Sunday .. 7 = Saturday
  uint16_t hour = 0, minute = 0, second = 0;
};

// Filled by settings.cpp.
struct ReaderSettings {
  bool soft_cr = false;
  bool kludges = false;
  bool use_pid = false;
  bool use_tag = false;
  bool qwk_tear = false;
  bool qwk_caps = false;
  bool no_strip = false;
  bool summ_skip = false;
  bool eight_bit = false;
  bool visible = false;
  bool highlight = false;
  std::string sign[10];       // signature lines 1..9 (index 0 unused), 75 max
  std::string fast_drive;     // 79 max, each directory a plain prefix
  std::string drive;
  std::string editor = "QEDIT.EXE $1";
  std::string packer = "PKZIP.EXE $1 $2";
  std::string pack_to;
  // Lines per page: the SCREEN setting (0..255) when given, else the
  // terminal's height less 5 (screen_size.cpp); `screen_setting` is what
  // the settings file gave, kScreenNotSet when nothing.
  uint16_t screen = 20;
  uint16_t screen_setting = kScreenNotSet;
  uint16_t max_quote = 79;    // below 32 becomes 79
  std::string intro = "In a message to $t <$d> $f wrote:";
  std::string origin;         // " * Origin: ..." for this board, 80 max
};

// Filled by reading_state.cpp.
struct ReadingState {
  bool resume_valid = false;
  uint16_t saved_message = 0;
  AreaSelector saved_selector = 0;
  bool pending_import = false;
  // The state file on disk holds the pending-import mark (read from it, or
  // written with it last).
  bool mark_on_disk = false;
  uint16_t counter_year = 0, counter_month = 0, counter_day = 0, counter_count = 0;
};

// Filled by packet_loading.cpp.
struct UserRecord {
  std::string name;        // 36 max, capitalised
  std::string alias;       // 36 max, may be empty
  uint16_t origin_sum = 0;
  bool origin_expected = false;
  std::string system_type; // 4 characters
  std::string system_prefix;
  bool qwk = false;
  uint16_t point_net = 0, zone = 0, net = 0, node = 0, point = 0;
  std::string bbs_id;      // 8 max
  // A QWK packet's area that stands for board conference 6682; -1 none.
  int16_t end_mark_area = -1;
};

struct AreaEntry {
  int16_t number = 0;
  std::string name;        // 36 max
  std::string tag;         // 36 max, never empty
  uint16_t message_count = 0;
  uint8_t access = 0;
  uint8_t aka_index = 0;   // 0 = the board address, n = AkaList[n - 1]
};

// Packet file names as resolved on disk (no directory; DRIVE goes in front).
struct PacketFileNames {
  std::string areas = "AREAS?.KOB";
  std::string batch = "BAT?MAIL.KOB";
  std::string index = "MAIL?IDX.KOB";
  std::string user = "USER?.KOB";
  std::string access = "ACCESS?.KOB";
  std::string summary = "SUMMARY?.KOB";
  bool access_present = false;
};

// The lowest and highest message numbers are compared as unsigned numbers
// over the whole 16-bit range; an index without messages has 32767 and 0.
struct MailIndex {
  std::vector<MailIndexEntry> records;  // the records of the file, 65535 at most
  uint16_t count = 0;                   // records before the first end mark
  uint16_t lowest = 32767;
  uint16_t highest = 0;
  // Which loading of an index this is (a new number each time one is
  // loaded): what is derived from the packet and kept for the run (the
  // message lists' table) is known to belong to it by this number.
  uint32_t load_number = 0;
};

constexpr size_t kBatchBlockSize = 32768;
struct BatchBlockCache {
  DosFile file;
  int64_t block = -1;           // block held, -1 none
  std::string window;           // up to 32768 bytes
  uint64_t file_size = 0;
};

// The program's own tables: the settings and the loaded packet, each read at
// start-up and the same for the whole run, and the reading state that every
// save point writes back.  What lasts one command (the clock, the reply
// being written, a reading run's place) is passed instead.

// The settings file's values: read at start-up, the same for the whole run.
extern ReaderSettings g_settings;
// The reading-state file's values (VMBSTATE.VMB): read at start-up, saved
// at every save point of the run (each editor run, the end), so one copy
// serves them all.
extern ReadingState g_state;
// The packet's user record (USER?.KOB), loaded at start-up.
extern UserRecord g_user;
// The packet's areas (AREAS?.KOB with ACCESS?.KOB), ascending number,
// built at start-up.
extern std::vector<AreaEntry> g_areas;
// The packet's addresses other than the board's (zone, net, node), built
// with the areas.
extern std::vector<FidoAddress> g_akas;
// The packet's mail index (MAIL?IDX.KOB), loaded at start-up.
extern MailIndex g_index;
// The packet's message file (BAT?MAIL.KOB), open for the whole run.
extern BatchBlockCache g_batch;
// The names the packet's files have on disk, found at start-up.
extern PacketFileNames g_files;
// The packet's origin line (80 max), or the ORIGIN setting's when it has
// none.
extern std::string g_origin_line;
// The packet has a NETMAIL area, found with the areas.
extern bool g_netmail_present;

// The clock's date and time now.
ClockSnapshot TakeClockSnapshot();
