#pragma once
#include <cstdint>
#include "reader/reader_state.h"
void ReadMessages(uint16_t start_message, AreaSelector selector);
