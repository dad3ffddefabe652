// A message's header line on a terminal too narrow for it: broken between
// its fields rather than inside a date or a name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The rows `line` (a header line without its line end, one column a byte)
// takes at `columns`: the line as it stands when it fits or holds only one
// field; otherwise as many of its fields on each row as fit, a field that
// does not fit after another starting a row of its own, its label's colon
// under the first label's where there is room.  A field wider than the
// screen still wraps.
std::vector<std::string> HeaderRows(const std::string& line, size_t columns);
