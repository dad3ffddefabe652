// The reader's spine: start-up, the session, shut-down.
#pragma once

// Runs the whole program; returns the exit code.
int RunReader();
// Start-up to shut-down in the current directory; ends with ProgramExit.
void RunReaderSession();
