// The list of areas, and the choice of one.
#pragma once

#include <cstdint>
#include <optional>

// Which areas the list shows.
enum class AreaListing {
  kWithMessages,  // the areas that hold messages, with their counts
  kEveryArea,     // every area, those that hold messages marked
};
// The area number typed (not checked against the areas), or none when the
// user quit with Q.
std::optional<int16_t> SelectArea(AreaListing listing);
