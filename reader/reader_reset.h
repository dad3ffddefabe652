// Putting the reader's core back to its start-of-run state, as each start of
// the reader (and each test) begins.
#pragma once

// Puts every table of this layer back to its start-of-run value (closes
// the batch file): the program-wide tables, the read marks, the console's
// colour memory and the table heap.  The reply store has its own
// ResetReplyStore.
void ResetReaderState();
