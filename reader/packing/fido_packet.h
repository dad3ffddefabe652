#pragma once
#include <cstdint>
#include <string>
void PackFidoReplies();
// " (" + system-type prefix + zone ":" net "/" node "." point ")"
std::string OriginSuffix(uint16_t zone, uint16_t net, uint16_t node);
