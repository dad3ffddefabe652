#pragma once
#include <cstdint>
#include <string>
#include "common/kob_format.h"
// Shows one message page by page, or with `to_file` appends the whole of it
// to `*file_text` (export, hardcopy).  Links are -1 when absent; `command_key`
// is set only when the user ends the display at "<more>" with another key.
void ShowMessage(bool to_file, bool back_page, std::string* file_text,
                 const MailIndexEntry& entry, int32_t& previous_link,
                 int32_t& next_link, unsigned char& command_key);
