// Forwarding a message of the packet, or a stored reply, into an area or as
// netmail, through the editor like a new message.
#pragma once

#include <cstdint>

#include "common/kob_format.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/reply_record.h"

// Forwards the message of `entry` into `area`: nothing for a negative area
// or one that takes no message, as netmail into the netmail area.
void ForwardMessage(const ComposingContext& run, const MailIndexEntry& entry, int16_t area);
// Forwards the stored reply into `area` the same way, under the lines
// "* Originally to: " (when the new addressee differs), "* Originally in: "
// and "* Forwarded using ..."; an empty addressee means the reply's own.
// The prepared message always goes to the editor.  The reply stays stored.
void ForwardStoredReply(const ComposingContext& run, const ReplyRecord& reply, int16_t area);
