// The list of areas, and the choice of one.
#pragma once

#include <cstdint>
// Mode 0: areas holding messages, with counts; mode 1: every area.  Returns
// the typed number (not checked) or -2 for Q.
int16_t SelectArea(int mode);
