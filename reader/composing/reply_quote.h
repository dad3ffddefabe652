#pragma once
#include <string>
#include "common/kob_format.h"
void ReplyToMessage(const MailIndexEntry& entry);
