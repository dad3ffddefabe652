#pragma once
#include <cstdint>
#include <string>
#include "common/fido_address.h"
#include "platform/dos_file.h"
void ImportPreparedMessage();
// One line of a text file, at most 255 characters; false at the end.
bool ReadTextLine(DosFile& file, std::string& line);
int16_t FindArea(const std::string& text);
// The text an "Area: " line names `area` by: its name, unless FindArea
// takes that name to another area first; then its tag or its number.
std::string AreaLineText(int16_t area);
bool ParseFidoAddress(const std::string& text, uint16_t default_zone, FidoAddress& address);
std::string MakeMessageSerial();
// The serial for a message about to be stored: MakeMessageSerial, moved on
// by one second while a stored reply already has it (a tosser's duplicate
// check would drop a second message with the same MSGID).
std::string UniqueMessageSerial();
