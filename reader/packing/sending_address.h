// The address under which a reply leaves, and the origin line built on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fido_address.h"
#include "reader/reader_state.h"

// The zone, net and node of AKA index `index`: 0 is the board address
// (the user's), k > 0 entry k of `akas`.  False when the index lies beyond
// the list.
bool GetAka(const UserRecord& user, const std::vector<FidoAddress>& akas, uint8_t index,
            FidoAddress& address);

// " (" + the user's system-type prefix + zone ":" net "/" node "." the
// user's point ")", at most 36 characters.
std::string OriginSuffix(const UserRecord& user, uint16_t zone, uint16_t net, uint16_t node);

// The longest origin line with its address suffix.
constexpr size_t kOriginLineMax = 78;
// `origin` (" * Origin: " when empty) cut so that `suffix` fits in 78
// characters, then the suffix.
std::string OriginLineWithSuffix(const std::string& origin, const std::string& suffix);
