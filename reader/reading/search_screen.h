// The search screen: asks for the text and where to look, lists the hits
// a page at a time (the first page as soon as it is found, while the
// search goes on), and reads from the hit chosen, N and P walking the hits.
#pragma once

#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"

// From the reading prompt: `area` is the area of the message being read.
void SearchFromReading(AreaSelector area, const FindScreens& screens);
// From the main menu: one area is chosen in the area list.
void SearchFromMenu(const FindScreens& screens);
