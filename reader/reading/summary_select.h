// The summary of the packet's messages, page by page, and the choice of
// one to read.
#pragma once

#include <cstdint>
// The chosen message number, or 0 when nothing was chosen.
uint16_t SelectFromSummary();
