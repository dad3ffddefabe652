// The banner, the seasonal greeting and the welcome screen after start-up.
#pragma once

// Banner and seasonal greeting, as at the top of every main-menu screen.
void ShowBanner();
void ShowGreeting();
void ShowWelcomeScreen();
