// FidoNet addresses: their texts, and the parser of what the user types
// ([zone:]net/node[.point]).
#include "common/fido_address.h"

#include "common/text_helpers.h"

std::string FidoAddressText(const FidoAddress& address, bool with_zone, bool with_point) {
  std::string text;
  if (with_zone) text += UnsignedDecimal(address.zone) + ":";
  text += UnsignedDecimal(address.net) + "/" + UnsignedDecimal(address.node);
  if (with_point) text += "." + UnsignedDecimal(address.point);
  return text;
}

namespace {

constexpr uint16_t kNotGiven = 65535;

// A decimal number 0..65535, after optional blanks and a plus sign, and
// nothing after the digits.
bool ParseNumber(const std::string& text, uint16_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '+') ++i;
  if (i == text.size()) return false;
  uint32_t number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + static_cast<uint32_t>(text[i] - '0');
    if (number > 65535) return false;
  }
  value = static_cast<uint16_t>(number);
  return true;
}

// Takes one part off the front of `text`: the characters before the first
// `separator`.  No separator, or one at the very front, gives the default
// and leaves the text as it is.  For "." the end of the text counts as the
// separator.  False on a parse error.
bool ParseAddressPart(std::string& text, char separator, uint16_t fallback, uint16_t& part) {
  size_t position = text.find(separator);
  if (position == std::string::npos && separator == '.') position = text.size();
  if (position == std::string::npos || position == 0) {
    part = fallback;
    return true;
  }
  if (!ParseNumber(text.substr(0, position), part)) return false;
  text = position + 1 < text.size() ? text.substr(position + 1) : std::string();
  return true;
}

}  // namespace

bool ParseFidoAddress(const std::string& text, uint16_t default_zone, FidoAddress& address) {
  std::string rest = text;
  address = FidoAddress();
  address.net = address.node = kNotGiven;
  if (!ParseAddressPart(rest, ':', default_zone, address.zone)) return false;
  if (!ParseAddressPart(rest, '/', kNotGiven, address.net)) return false;
  if (!ParseAddressPart(rest, '.', kNotGiven, address.node)) return false;
  if (!ParseAddressPart(rest, '.', 0, address.point)) return false;
  return address.net != kNotGiven && address.node != kNotGiven;
}

std::string NormalAddressText(const FidoAddress& address, uint16_t home_zone) {
  constexpr size_t kAddressTextMax = 36;
  std::string text;
  if (address.zone != home_zone) text += UnsignedDecimal(address.zone) + ":";
  text += UnsignedDecimal(address.net) + "/" + UnsignedDecimal(address.node);
  if (address.point != 0) text += "." + UnsignedDecimal(address.point);
  return text.substr(0, kAddressTextMax);
}
