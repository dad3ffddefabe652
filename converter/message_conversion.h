// Converting MESSAGES.DAT, in runs of whole messages converted side by
// side, into the message batch, mail index and summary files.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts every message; ends the program itself on a format error.
void ConvertMessages();

// For tests, which cross run boundaries with small packets: how many bytes
// of MESSAGES.DAT a run takes at least (0: the usual megabyte, or a quarter
// of it where no threads convert), and at most how many threads convert
// runs (0: the usual number).  A file of one run is converted without
// threads, and so is a file of fewer than ten runs unless a number of
// threads is given here.  The files written are the same whatever they are.
void SetMessageRuns(size_t run_size, unsigned converters);

// For tests: the most bytes the batch file may hold (0: the usual
// 4294967295, as far as the index's 32-bit offsets reach).  A packet whose
// messages would take more holds the first ones that fit.
void SetBatchFileLimit(uint64_t most_bytes);
