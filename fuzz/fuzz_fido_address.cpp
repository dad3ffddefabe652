// ParseFidoAddress over arbitrary text: an address it accepts is written out
// in full and parsed again, which must give the same address.
//
// Options: the default zone (two bytes); then the text.
#include <cstddef>
#include <cstdint>

#include "common/fido_address.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint16_t default_zone = input.Word();
  const std::string text = input.Parts(1)[0];
  FidoAddress address;
  if (!ParseFidoAddress(text, default_zone, address)) return 0;
  const std::string full = FidoAddressText(address, true, true);
  FidoAddress again;
  FuzzCheck(ParseFidoAddress(full, static_cast<uint16_t>(default_zone + 1), again),
            "a written address parses");
  FuzzCheck(again.zone == address.zone && again.net == address.net &&
                again.node == address.node && again.point == address.point,
            "a written address parses to itself");
  return 0;
}
