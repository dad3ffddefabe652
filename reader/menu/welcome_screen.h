// The banner, the seasonal greeting and the welcome screen after start-up.
#pragma once

#include "reader/reader_state.h"

// Banner and seasonal greeting (for the date of `now`), as at the top of
// every main-menu screen.
void ShowBanner();
void ShowGreeting(const ClockSnapshot& now);
void ShowWelcomeScreen();
