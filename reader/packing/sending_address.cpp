#include "reader/packing/sending_address.h"

#include "reader/console.h"
#include "reader/packing/fido_packet.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kOriginSuffixMax = 36;
const char kEmptyOrigin[] = " * Origin: ";

}  // namespace

bool GetAka(const std::vector<FidoAddress>& akas, uint8_t index, FidoAddress& address) {
  if (index == 0) {
    address = FidoAddress();
    address.zone = g_user.zone;
    address.net = g_user.net;
    address.node = g_user.node;
    return true;
  }
  if (index > akas.size()) return false;
  address = akas[index - 1];
  address.point = 0;
  return true;
}

std::string OriginSuffix(uint16_t zone, uint16_t net, uint16_t node) {
  std::string suffix = " (" + g_user.system_prefix + UnsignedText(zone) + ":" +
                       UnsignedText(net) + "/" + UnsignedText(node) + "." +
                       UnsignedText(g_user.point) + ")";
  if (suffix.size() > kOriginSuffixMax) suffix.resize(kOriginSuffixMax);
  return suffix;
}

std::string OriginLineWithSuffix(const std::string& origin, const std::string& suffix) {
  std::string line = origin.empty() ? std::string(kEmptyOrigin) : origin;
  if (line.size() + suffix.size() > kOriginLineMax) {
    line.resize(suffix.size() < kOriginLineMax ? kOriginLineMax - suffix.size() : 0);
  }
  return line + suffix;
}
