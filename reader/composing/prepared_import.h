#pragma once
#include <cstdint>
#include <string>
#include "common/fido_address.h"
#include "platform/dos_file.h"
void ImportPreparedMessage();
// One line of a text file, at most 255 characters; false at the end.
bool ReadTextLine(DosFile& file, std::string& line);
int16_t FindArea(const std::string& text);
bool ParseFidoAddress(const std::string& text, uint16_t default_zone, FidoAddress& address);
std::string MakeMessageSerial();
