// A FidoNet address: zone:net/node.point.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_helpers.h"

struct FidoAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// net "/" node, with zone ":" in front and "." point behind where asked.
std::string FidoAddressText(const FidoAddress& address, bool with_zone, bool with_point);
// An address as the user types it: [zone:]net/node[.point], each part a
// number 0 to 65535 (blanks and "+" before it allowed); the zone defaults to
// `default_zone`, the point to 0.  False when it does not read so.
bool ParseFidoAddress(const std::string& text, uint16_t default_zone, FidoAddress& address);
// The normal form of an address: the zone only when it is not `home_zone`,
// the point only when it is not 0; at most 36 characters.
std::string NormalAddressText(const FidoAddress& address, uint16_t home_zone);
