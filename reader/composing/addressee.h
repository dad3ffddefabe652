// The addressee of a message written here, kept whole up to the longest
// the packet format carries: a QWK reply's extended "To: " line takes 72
// characters, a FidoNet message's to-name field 35.  A longer one is
// refused where it is typed and where the prepared message is read back,
// never cut.  The reply record holds 36 characters of it; a longer one
// stands whole in a line of its own, marked 03h, at the start of the reply
// text, which the packers and the reply list read.
#pragma once

#include <cstddef>
#include <string>

#include "reader/composing/reply_record.h"

constexpr size_t kQwkAddresseeMax = 72;
constexpr size_t kFidoAddresseeMax = 35;

// The longest addressee the packet's replies carry.
size_t AddresseeLimit(bool qwk);
// "Addressee longer than 72 characters".
std::string AddresseeTooLongLine(size_t limit);
// Writes `prompt` and reads an addressee that is neither blank (after one
// it writes `needed`; with `needed` "" a blank one is taken) nor longer
// than `limit` (after one it says the limit); it asks again.  False when
// the user cancelled.
bool AskAddressee(const std::string& prompt, size_t limit, const std::string& needed, std::string& answer);

constexpr char kWholeAddresseeMark = '\x03';
// The reply text's first line for an addressee longer than the reply
// record's field.
std::string WholeAddresseeLine(const std::string& to);
// True when `line` is such a line; `to` gets the addressee.
bool IsWholeAddresseeLine(const std::string& line, std::string& to);
// The addressee of a stored reply: the whole one of its text's first line
// when there is one, else the record's.
std::string ReplyAddressee(const ReplyRecord& reply);
