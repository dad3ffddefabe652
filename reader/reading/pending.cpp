// TEMPORARY: entry points of this subsystem not written yet, so the program
// links while it is being built.  Each is deleted here when it is written.
#include "reader/reading/area_select.h"
#include "reader/reading/message_display.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/summary_select.h"

int16_t SelectArea(int) { return -2; }
void ShowMessage(bool, bool, std::string*, const MailIndexEntry&, int16_t& p, int16_t& n,
                 unsigned char&) { p = n = -1; }
void ReadMessages(uint16_t, AreaSelector) {}
uint16_t SelectFromSummary() { return 0; }
