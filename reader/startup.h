// The reader's spine: start-up, main menu, shut-down.
#pragma once

// Runs the whole program; returns the exit code.
int RunReader();
// The single planned way the reader ends (exit code 0); does not return.
[[noreturn]] void StopProgram();
void TakeClockSnapshot();
// Banner and seasonal greeting, as at the top of every main-menu screen.
void ShowBanner();
void ShowGreeting();
