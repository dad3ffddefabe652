// Writing a new message in an area, or new netmail, from the main menu or
// the reading prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reader/composing/composing_context.h"

// A new message in `area`: nothing for a negative area or one that takes
// none, netmail for the netmail area.
void EnterMessage(const ComposingContext& run, int16_t area);
void EnterNetmail(const ComposingContext& run);

// The addressee and the subject of a message being started (new, reply or
// forward): asked again while the answer is blank, so no message starts
// without them, or while the addressee is longer than `limit`
// (AddresseeLimit); false when the user cancels (Esc, Ctrl-C, Ctrl-G).
bool AskMessageAddressee(const std::string& prompt, size_t limit, std::string& to);
bool AskSubject(std::string& subject);
