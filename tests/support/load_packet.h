// Loads the packet in the current directory into the reader's tables, in
// start-up order, without the rest of start-up (no settings, no editor
// check, no reply file).
#pragma once

void LoadPacketTables();
