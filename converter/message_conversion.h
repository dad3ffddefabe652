// Converting MESSAGES.DAT, one 128-byte block in memory at a time, into the
// message batch, mail index and summary files.
#pragma once

// Converts every message; ends the program itself on a format error.
void ConvertMessages();
