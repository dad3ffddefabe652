// The address under which a reply leaves, and the origin line built on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fido_address.h"

// The zone, net and node of AKA index `index`: 0 is the board address,
// k > 0 entry k of `akas`.  False when the index lies beyond the list.
bool GetAka(const std::vector<FidoAddress>& akas, uint8_t index, FidoAddress& address);

// The longest origin line with its address suffix.
constexpr size_t kOriginLineMax = 78;
// `origin` (" * Origin: " when empty) cut so that `suffix` fits in 78
// characters, then the suffix.
std::string OriginLineWithSuffix(const std::string& origin, const std::string& suffix);
