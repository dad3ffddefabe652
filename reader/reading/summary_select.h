#pragma once
#include <cstdint>
// The chosen message number, or 0 when nothing was chosen.
uint16_t SelectFromSummary();
