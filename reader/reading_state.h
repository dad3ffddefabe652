// The reading-state file VMBSTATE.VMB.
#pragma once

void ReadReadingState();
// Rewrites the file from g_state; the E line only when `pending_import`.
// The read marks (read_marks.h) are saved first when they changed.
void WriteReadingState(bool pending_import);
