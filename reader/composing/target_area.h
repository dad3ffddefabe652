// Checks shared by the commands that write into an area the user picked
// (new message, forward).
#pragma once

#include <cstdint>
#include <string>

#include "common/fido_address.h"

// False, after "Not a valid area" or "Read only area" and the pause, when
// the area cannot take a message.
bool TargetAreaAccepts(int16_t area);
// The area named exactly "NETMAIL" outside QWK mode (`qwk`) takes netmail.
bool IsNetmailTarget(int16_t area, bool qwk);
