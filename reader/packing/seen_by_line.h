// A line of the user's own text that a tosser would take for routing data.
#pragma once

#include <string>

// A line beginning with "SEEN-BY:" in any case gets "$" as its first
// character ("$EEN-BY:"), as quoting and forwarding already write it: a
// tosser reads such a line in a message's text as the list of nodes that
// have the message, and would never send it to them.
std::string DefuseSeenByLine(const std::string& line);
