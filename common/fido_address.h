// A FidoNet address: zone:net/node.point.
#pragma once

#include <cstdint>
#include <string>

struct FidoAddress {
  uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// Unsigned decimal text of a 16-bit value.
std::string UnsignedDecimal(uint16_t value);
// net "/" node, with zone ":" in front and "." point behind where asked.
std::string FidoAddressText(const FidoAddress& address, bool with_zone, bool with_point);
