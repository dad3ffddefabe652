// The reply list's commands on one stored reply: Edit, Show, Forward and
// Delete.  `number` is the reply's record number, `reply` a copy of it.
#pragma once

#include <cstdint>

#include "reader/composing/reply_file.h"

void EditReply(uint16_t number, const ReplyRecord& reply);
void ShowReply(const ReplyRecord& reply);
void ForwardReply(const ReplyRecord& reply);
void DeleteReply(uint16_t number, const ReplyRecord& reply);

