// The header lines the display shows for a message: the batch file's four
// lines as they stand, unless the packet tells more than they hold.  Then a
// field longer than its 25 columns continues on a line of its own below
// (never past column 79), the board's number of the message stands beside
// the packet's, and a message with more than one answer in the packet gets
// a line that says how many and which.
#pragma once

#include <string>
#include <vector>

#include "reader/message_header.h"

// True when the lines as they stand do not show all of `header`.
bool HeaderTellsMore(const MessageHeader& header);
// The lines to show, without line ends; the answers are read from the
// packet folder `drive`.
std::vector<std::string> ShownHeaderLines(const std::string& drive, const MessageHeader& header);
