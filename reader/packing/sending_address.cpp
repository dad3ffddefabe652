// Choosing the AKA a reply leaves under and forming the origin line's address
// suffix.
#include "reader/packing/sending_address.h"

#include "common/text_helpers.h"

namespace {

// Resolves an AKA index to an address and builds an origin line in two steps: OriginSuffix formats
// the address, then OriginLineWithSuffix shortens the origin text, not the suffix, to make both
// fit.
constexpr size_t kOriginSuffixMax = 36;
const char kEmptyOrigin[] = " * Origin: ";

}  // namespace

bool GetAka(const UserRecord& user, const std::vector<FidoAddress>& akas, uint8_t index,
            FidoAddress& address) {
  if (index == 0) {
    address = FidoAddress();
    address.zone = user.zone;
    address.net = user.net;
    address.node = user.node;
    return true;
  }
  // Index 0 has already returned, so index - 1 cannot wrap below; an index equal to the size is
  // the last entry.
  if (index > akas.size()) return false;
  address = akas[index - 1];
  address.point = 0;
  return true;
}

std::string OriginSuffix(const UserRecord& user, uint16_t zone, uint16_t net, uint16_t node) {
  std::string suffix = " (" + user.system_prefix + UnsignedDecimal(zone) + ":" +
                       UnsignedDecimal(net) + "/" + UnsignedDecimal(node) + "." +
                       UnsignedDecimal(user.point) + ")";
  if (suffix.size() > kOriginSuffixMax) suffix.resize(kOriginSuffixMax);
  return suffix;
}

std::string OriginLineWithSuffix(const std::string& origin, const std::string& suffix) {
  std::string line = origin.empty() ? std::string(kEmptyOrigin) : origin;
  if (line.size() + suffix.size() > kOriginLineMax) {
    // A 20-character suffix leaves 58 for the origin; the test keeps the unsigned subtraction from
    // wrapping on an overlong suffix.
    line.resize(suffix.size() < kOriginLineMax ? kOriginLineMax - suffix.size() : 0);
  }
  return line + suffix;
}
