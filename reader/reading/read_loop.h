// The reading loop: one message after another under the reading prompt,
// with its commands.
#pragma once

#include <cstdint>
#include "reader/reader_state.h"
void ReadMessages(uint16_t start_message, AreaSelector selector);
