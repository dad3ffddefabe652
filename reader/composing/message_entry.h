// Writing a new message in an area, or new netmail, from the main menu or
// the reading prompt.
#pragma once

#include <cstdint>

#include "reader/composing/composing_context.h"

// A new message in `area`: nothing for a negative area or one that takes
// none, netmail for the netmail area.
void EnterMessage(const ComposingContext& run, int16_t area);
void EnterNetmail(const ComposingContext& run);
