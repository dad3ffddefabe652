// The serial number of a message (its MSGID's second part), from the clock.
#pragma once

#include <string>

#include "reader/reader_state.h"

std::string MakeMessageSerial(const ClockSnapshot& clock);
// The serial for a message about to be stored: MakeMessageSerial, moved on
// by one second while a stored reply already has it (a tosser's duplicate
// check would drop a second message with the same MSGID).
std::string UniqueMessageSerial(const ClockSnapshot& clock);
