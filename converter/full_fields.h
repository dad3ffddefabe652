// The full addressee, sender and subject of a QWK message, which the packet
// carries beside the header lines' 25-character fields: from HEADERS.DAT
// first, else from the extended-QWK lines at the start of its text.  Those
// lines stay in the text; the reader need not show them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/kob_full_headers.h"
#include "converter/extended_headers.h"
#include "converter/qwk_header.h"

struct FullFields {
  FullHeaderFields fields;     // kFullFieldMax at most; "" where the header's field is whole
  uint8_t extended_lines = 0;  // batch lines at the text's start that give them
};

// The full fields of the message whose header is `header` and whose text
// blocks are the `size` bytes at `text` (CP 437); `board` is what
// HEADERS.DAT gives for it (nullptr for nothing).  The names are
// capitalised as the header's are.
FullFields FindFullFields(const QwkHeader& header, const BoardHeaderFields* board, const char* text, size_t size);
