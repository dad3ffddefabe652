// A stored reply's text file: its name, and its lines as the packers, the
// reply list and the forward of a reply read them: the DOS text rules, and
// a CR that ends the text without an LF is dropped as one before an LF
// would be.
#pragma once

#include <cstddef>
#include <string>

#include "common/dos_text_reader.h"

using ReplyText = DosTextReader;

constexpr size_t kReplyLineMax = 255;

// The name of a reply's text file: its stem + ".VMB", in the current
// directory.
std::string ReplyTextPath(const std::string& stem);
// False when the file is not there; a file that is there but does not
// open for reading ends the program with the run-time error report.
bool OpenReplyText(const std::string& path, ReplyText& text);
// The next line, cut to `max_length` bytes; false when the text has ended.
// A read failure ends the program with the run-time error report.
bool ReadReplyLine(ReplyText& text, std::string& line, size_t max_length = kReplyLineMax);
void CloseReplyText(ReplyText& text);
