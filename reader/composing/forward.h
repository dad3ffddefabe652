#pragma once
#include <cstdint>
#include "common/kob_format.h"
void ForwardMessage(const MailIndexEntry& entry, int16_t area);
