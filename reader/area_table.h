// The reader's area table: built at start-up from the area list and the
// access file, looked up by area number everywhere else.
#pragma once

#include <cstdint>
#include <string>

#include "reader/reader_state.h"

void BuildAreaTable();
// The first area of that number; "" or 0 when there is none.
std::string AreaName(int16_t area);
std::string AreaTag(int16_t area);
uint8_t AreaAccess(int16_t area);
uint8_t AreaAka(int16_t area);
void CountMessage(int16_t area);
// The prefix the user file's system type gives the program's name.
std::string SystemTypePrefix(const std::string& code);
