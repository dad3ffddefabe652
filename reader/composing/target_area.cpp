#include "reader/composing/target_area.h"

#include "reader/area_table.h"
#include "reader/console.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kAddressTextMax = 36;
constexpr uint16_t kNoticePause = 1000;

void Refuse(const std::string& reason) {
  NewLine();
  WriteLine(reason);
  Delay(kNoticePause);
}

}  // namespace

bool TargetAreaAccepts(int16_t area) {
  // Every area has a tag, so an empty tag means no area of that number.
  if (AreaTag(area).empty()) {
    Refuse("Not a valid area");
    return false;
  }
  if ((AreaAccess(area) & (kAccessPrivate | kAccessPublic)) == 0) {
    Refuse("Read only area");
    return false;
  }
  return true;
}

bool IsNetmailTarget(int16_t area) { return AreaName(area) == "NETMAIL" && !g_user.qwk; }

std::string NormalAddressText(const FidoAddress& address) {
  std::string text;
  if (address.zone != g_user.zone) text += UnsignedText(address.zone) + ":";
  text += UnsignedText(address.net) + "/" + UnsignedText(address.node);
  if (address.point != 0) text += "." + UnsignedText(address.point);
  return text.substr(0, kAddressTextMax);
}
