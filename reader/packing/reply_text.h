// Reading a reply text file line by line, as the packers and the reply list
// do: a line ends at LF (a CR before it is dropped), the text ends at the
// physical end or at the first 1Ah, and a line longer than the limit loses
// its rest.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_file.h"

struct ReplyText {
  DosFile file;
  std::string buffer;
  size_t next = 0;      // next unread byte of `buffer`
  bool ended = false;   // physical end or 1Ah reached
};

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
