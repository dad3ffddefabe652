#include "common/fido_address.h"

std::string UnsignedDecimal(uint16_t value) { return std::to_string(value); }

std::string FidoAddressText(const FidoAddress& address, bool with_zone, bool with_point) {
  std::string text;
  if (with_zone) text += UnsignedDecimal(address.zone) + ":";
  text += UnsignedDecimal(address.net) + "/" + UnsignedDecimal(address.node);
  if (with_point) text += "." + UnsignedDecimal(address.point);
  return text;
}
