// The main menu and the commands it starts.
#pragma once

// Runs until Q.
void RunMainMenu();
