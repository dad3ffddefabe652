// Refusing an area the user may not write into, and telling netmail apart.
#include "reader/composing/target_area.h"

#include "reader/area_table.h"
#include "reader/console.h"

namespace {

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

bool IsNetmailTarget(int16_t area, bool qwk) { return AreaName(area) == "NETMAIL" && !qwk; }
