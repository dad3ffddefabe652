// Forwarding a message of the packet into an area or as netmail, through
// the editor like a new message.
#pragma once

#include <cstdint>
#include "common/kob_format.h"
// Forwards the message of `entry` into `area`: nothing for -1 or an area
// that takes no message, as netmail into the netmail area.
void ForwardMessage(const MailIndexEntry& entry, int16_t area);
