// Areas as a prepared message or a stored reply names them: by number,
// name or tag.
#pragma once

#include <cstdint>
#include <string>

// The area a typed or written text names: its name, else its tag (case
// ignored, as far as the stored texts go), else its number; -1 when none.
int16_t FindArea(const std::string& text);
// The text an "Area: " line names `area` by: its name, unless FindArea
// takes that name to another area first; then its tag or its number.
std::string AreaLineText(int16_t area);
// The area of a stored reply in today's packet: the one of its stored
// number when that area has the stored tag, else the first area with that
// tag; -1 when no area has it (tags compared as FindArea compares them).
int16_t AreaOfStoredReply(const std::string& tag, int16_t number);
