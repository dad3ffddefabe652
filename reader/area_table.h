// The reader's area table: built at start-up from the area list and the
// access file, looked up by area number everywhere else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "reader/reader_state.h"

// From the area list and the access file's bytes (`access_image`, read by
// LocatePacket).
void BuildAreaTable(const std::string& access_image);
// The first area of that number; "" or 0 when there is none.
std::string AreaName(int16_t area);
std::string AreaTag(int16_t area);
uint8_t AreaAccess(int16_t area);
uint8_t AreaAka(int16_t area);
// The number of the first area, in table order, that `wanted` takes; -1
// when it takes none.
int16_t FirstAreaWhere(const std::function<bool(const AreaEntry&)>& wanted);
void CountMessage(int16_t area);
// The prefix the user file's system type gives the program's name.
std::string SystemTypePrefix(const std::string& code);
