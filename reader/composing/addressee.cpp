// Addressees kept whole: their limits, the prompt that refuses a longer
// one, and the reply text's line that holds one longer than the record.
#include "reader/composing/addressee.h"

#include "reader/composing/reply_text.h"
#include "reader/console.h"

namespace {

// A typed line may be this long, so that one too long is seen and refused
// rather than cut by the line editor.
constexpr size_t kTypedMax = 255;

}  // namespace

size_t AddresseeLimit(bool qwk) { return qwk ? kQwkAddresseeMax : kFidoAddresseeMax; }

std::string AddresseeTooLongLine(size_t limit) {
  return "Addressee longer than " + std::to_string(limit) + " characters";
}

bool AskAddressee(const std::string& prompt, size_t limit, const std::string& needed, std::string& answer) {
  for (;;) {
    if (needed.empty()) {
      WriteText(prompt);
      if (!ReadPromptLine(kTypedMax, answer)) return false;
    } else if (!AskNonBlank(prompt, kTypedMax, needed, answer)) {
      return false;
    }
    const size_t end = answer.find_last_not_of(' ');
    if (end == std::string::npos || end + 1 <= limit) return true;
    WriteLine(AddresseeTooLongLine(limit) + ": type it again");
  }
}

std::string WholeAddresseeLine(const std::string& to) { return std::string(1, kWholeAddresseeMark) + to; }

bool IsWholeAddresseeLine(const std::string& line, std::string& to) {
  if (line.empty() || line[0] != kWholeAddresseeMark) return false;
  to = line.substr(1);
  return true;
}

std::string ReplyAddressee(const ReplyRecord& reply) {
  ReplyText text;
  if (!OpenReplyText(ReplyTextPath(reply.text_stem), text)) return reply.to;
  std::string first, to;
  const bool read = ReadReplyLine(text, first, kTypedMax);
  CloseReplyText(text);
  return read && IsWholeAddresseeLine(first, to) ? to : reply.to;
}
