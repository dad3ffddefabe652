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

// A text that is no message (a bulletin, the new-files list), made ready
// for the pager: when it moves the cursor or erases, drawn on the screen
// model like a message's ANSI art, each row then shown as it stands.
struct PagedText {
  std::string text;
  bool drawn = false;
};
PagedText PrepareText(const std::string& raw);
// Shows the text page by page from offset `start` (a line's start) with
// the rules of a message's text (hidden control lines, quotes, colours);
// no separator line ends it, its end does.  `back_page` and `command_key`
// as for ShowMessage.
void ShowText(const PagedText& text, size_t start, bool back_page, unsigned char& command_key);
