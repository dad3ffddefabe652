// The rows the reader's banner takes at the top of the welcome screen and
// the main menu: the program's name, and from 24 to 26 December the
// greeting, each with a blank row below.
#pragma once

#include <time.h>

#include <string>
#include <vector>

// `rest` below the banner rows of today.
inline std::vector<std::string> BelowBanner(const std::vector<std::string>& rest) {
  std::vector<std::string> rows = {"Vemblo 1.60", ""};
  time_t now = time(nullptr);
  struct tm today {};
  localtime_r(&now, &today);
  if (today.tm_mon == 11 && today.tm_mday >= 24 && today.tm_mday <= 26) {
    rows.push_back("*** Merry Christmas ***");
    rows.push_back("");
  }
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}
