#pragma once
#include <cstdint>
#include <string>
#include "common/fido_address.h"
#include "platform/dos_file.h"
// What became of an imported prepared message: stored as a new reply, or
// refused, `refusal` then naming why ("Unknown area", "No text in
// message", ...).
struct ImportOutcome {
  bool stored = false;
  std::string refusal;
};
// `reference` goes into the stored reply (see ReplyRecord).  An import left
// pending by an interrupted run has none.  With `refusal_keeps_mark` a
// refused message keeps the pending mark on disk: the caller (an edit of a
// stored reply) clears it once the reply is back.
ImportOutcome ImportPreparedMessage(uint32_t reference = 0, bool refusal_keeps_mark = false);
// One line of a text file, at most 255 characters; false at the end.
// `eight_bit` (the 8BIT setting) keeps the bytes 7Fh and up.
bool ReadTextLine(DosFile& file, std::string& line, bool eight_bit);

// What the line reader could not keep since the last reset: characters
// dropped because 8BIT is off, and characters of a UTF-8 editor that CP 437
// has no form for (stored as "?").
struct TextLineLosses {
  size_t dropped = 0;
  size_t replaced = 0;
};
TextLineLosses& PreparedTextLosses();
int16_t FindArea(const std::string& text);
// The text an "Area: " line names `area` by: its name, unless FindArea
// takes that name to another area first; then its tag or its number.
std::string AreaLineText(int16_t area);
// The area of a stored reply in today's packet: the one of its stored
// number when that area has the stored tag, else the first area with that
// tag; -1 when no area has it (tags compared as FindArea compares them).
int16_t AreaOfStoredReply(const std::string& tag, int16_t number);
std::string MakeMessageSerial();
// The serial for a message about to be stored: MakeMessageSerial, moved on
// by one second while a stored reply already has it (a tosser's duplicate
// check would drop a second message with the same MSGID).
std::string UniqueMessageSerial();
