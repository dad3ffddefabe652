// The screens the reading prompt leads to ("/" the search, "L" the
// message list), as the reading modes of the main menu hand them on.
#pragma once

#include "reader/reading/read_loop.h"

const FindScreens& MessageFindScreens();
