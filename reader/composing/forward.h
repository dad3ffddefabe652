// Forwarding a message of the packet into an area or as netmail, through
// the editor like a new message.
#pragma once

#include <cstdint>

#include "common/kob_format.h"
#include "reader/composing/composing_context.h"

// Forwards the message of `entry` into `area`: nothing for a negative area
// or one that takes no message, as netmail into the netmail area.
void ForwardMessage(const ComposingContext& run, const MailIndexEntry& entry, int16_t area);
