// The main menu and the screens around it.
#pragma once

// Start-up to shut-down in the current directory; ends with ProgramExit.
void RunReaderSession();
void ShowWelcomeScreen();
// Runs until Q.
void RunMainMenu();
