// Writing a new message in an area, or new netmail, from the main menu or
// the reading prompt.
#pragma once

#include <cstdint>
// A new message in `area`: nothing for -1 or an area that takes none,
// netmail for the netmail area.
void EnterMessage(int16_t area);
void EnterNetmail();
