// How the C library's heap deals with large blocks.
#pragma once

// From now on, large blocks (up to 32 MB) come from the heap and stay there
// once freed, so that the next ones reuse their pages instead of faulting
// in new ones (each page taken from the system costs a fault): for a
// program that frees one large buffer and then fills another, as the
// converter does reading a QWK archive.  The process keeps the memory it
// freed until it ends.
void ReuseFreedLargeBlocks();
