// A small deterministic generator (xorshift) for the benchmark inputs: the
// same seed gives the same bytes on every machine.
#pragma once

#include <cstdint>

struct Random {
  explicit Random(uint64_t seed) : state(seed) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  // A value in [low, high].
  uint32_t Between(uint32_t low, uint32_t high) { return low + Next() % (high - low + 1); }
  uint64_t state;
};
