// The reading-state file VMBSTATE.VMB.
#pragma once

void ReadReadingState();
// Whether the file marks a prepared message as waiting to be imported (an
// edit under way, which the next start imports when this run is stopped).
enum class ImportMark { kNone, kPending };
// Rewrites the file from g_state; the E line only with ImportMark::kPending.
// The read marks (read_marks.h) are saved first when they changed.
void WriteReadingState(ImportMark mark);
