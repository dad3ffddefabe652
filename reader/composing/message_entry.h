#pragma once
#include <cstdint>
void EnterMessage(int16_t area);
void EnterNetmail();
