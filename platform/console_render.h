// Rendering helpers of the console device beyond the public ones.
#pragma once

#include <string>

#include "platform/console_device.h"

// The marks for an escape sequence still unfinished at the end of output
// (so a lone ESC written last is shown, not kept back); clears `state`.
std::string RenderUnfinishedSequence(RenderState& state);
