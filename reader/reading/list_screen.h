// The message list screen: the messages of one area or of all, one line
// each, a page at a time, in the order and with the filter the user
// chooses; Enter reads from the message under the cursor, N and P
// following the list, and leaving the reading loop comes back to the list.
#pragma once

#include <cstdint>

#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"

// The list of `area` (kAllAreas for every area), the cursor on the line of
// `record` when the list holds it.
void ShowMessageList(AreaSelector area, uint32_t record, const FindScreens& screens);
