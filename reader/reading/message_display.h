// A message of the batch file on the screen, page by page.
#pragma once
#include <cstdint>
#include <string>
#include "common/kob_format.h"
// Shows one message page by page; with `back_page` the page before the
// one shown last of the same message.  The thread links are read again
// (-1 when absent) unless `back_page`; `command_key` is set only when the
// user ends the display at "<more>" with another key.
void ShowMessage(bool back_page, const MailIndexEntry& entry, int32_t& previous_link,
                 int32_t& next_link, unsigned char& command_key);
