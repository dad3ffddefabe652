// Converting MESSAGES.DAT, one 128-byte block in memory at a time, into the
// message batch, mail index and summary files.
#pragma once

#include <cstdint>
#include <string>

#include "converter/qwk_header.h"

// Converts every message; ends the program itself on a format error.
void ConvertMessages();

// The four header lines and the empty line after them, for message
// `number` filed under `area`.
std::string MessageHeaderLines(const QwkHeader& header, uint16_t number, uint16_t area);
