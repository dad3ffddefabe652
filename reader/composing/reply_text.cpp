// Reply text files opened by their stem and read with the DOS text reader.
#include "reader/composing/reply_text.h"

#include "platform/run_time_error.h"


std::string ReplyTextPath(const std::string& stem) { return stem + ".VMB"; }

bool OpenReplyText(const std::string& path, ReplyText& text) {
  const int error = OpenDosText(path, text, true);
  if (error == 0) return true;
  // A text deleted by hand is passed over.  One that is there but will not
  // open ends the run: packing would drop the reply with the store, an
  // edit or forward would go on without its text.
  if (DosFileExists(path)) RunTimeError(error, path);
  return false;
}

bool ReadReplyLine(ReplyText& text, std::string& line, size_t max_length) {
  return ReadDosTextLine(text, line, max_length);
}

void CloseReplyText(ReplyText& text) { CloseDosText(text); }
