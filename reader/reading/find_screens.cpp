// The search and the message list as the reading loop's find screens.
#include "reader/reading/find_screens.h"

#include "reader/reading/list_screen.h"
#include "reader/reading/search_screen.h"

const FindScreens& MessageFindScreens() {
  static const FindScreens kScreens = {SearchFromReading, ShowMessageList};
  return kScreens;
}
