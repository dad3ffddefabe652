// The board's message and reference numbers read from every header, and each
// message's links found from them.
#include "converter/thread_links.h"

#include <unordered_map>

#include "common/fido_address.h"
#include "common/qwk_format.h"
#include "common/text_helpers.h"

// Turns the number fields of QWK headers into reply links between messages, and those links into
// header text. Fields are parsed into one BoardMessage per header; FindThreadLinks then goes once
// through the list, whose packet order decides what can answer what. Throughout, 0 means none,
// which is why links hold a position plus 1.
uint32_t BoardNumberField(const char* field, size_t width) {
  size_t k = 0;
  while (k < width && field[k] == ' ') ++k;
  uint64_t value = 0;
  const size_t digits = k;
  for (; k < width && field[k] >= '0' && field[k] <= '9'; ++k) {
    value = value * 10 + static_cast<uint64_t>(field[k] - '0');
    // Tested after every digit, so the 64-bit value cannot overflow however wide the field is.
    if (value > 0xFFFFFFFFu) return 0;
  }
  if (k == digits) return 0;
  // Only blanks may follow the digits: "12 4" gives 0, not 12.
  for (; k < width; ++k) {
    if (field[k] != ' ') return 0;
  }
  return static_cast<uint32_t>(value);
}

BoardMessage DecodeBoardMessage(const char* header_block) {
  BoardMessage message;
  message.conference =
      static_cast<uint16_t>(static_cast<unsigned char>(header_block[kQwkConferenceOffset]) |
                            (static_cast<unsigned char>(header_block[kQwkConferenceOffset + 1]) << 8));
  message.number = BoardNumberField(header_block + kQwkNumberOffset, kQwkNumberWidth);
  message.reference = BoardNumberField(header_block + kQwkReferenceOffset, kQwkReferenceWidth);
  return message;
}

std::vector<ThreadLinks> FindThreadLinks(const std::vector<BoardMessage>& messages) {
  std::vector<ThreadLinks> links(messages.size());
  // (conference, board number) -> the first position that carries it.
  std::unordered_map<uint64_t, uint32_t> first_with;
  // The conference sits above the 32 bits of the number, so equal numbers in two conferences stay
  // apart.
  auto key = [](uint16_t conference, uint32_t number) {
    return static_cast<uint64_t>(conference) << 32 | number;
  };
  // The latest answer of each message so far (position + 1).
  std::vector<uint32_t> last_answer(messages.size(), 0);
  for (size_t k = 0; k < messages.size(); ++k) {
    const BoardMessage& message = messages[k];
    if (message.reference != 0) {
      auto answered = first_with.find(key(message.conference, message.reference));
      if (answered != first_with.end()) {
        const uint32_t to = answered->second;
        const uint32_t self = static_cast<uint32_t>(k + 1);
        links[k].answers = to + 1;
        if (links[to].first_answer == 0) links[to].first_answer = self;
        ++links[to].answer_count;
        // Chains the siblings: when messages 2 and 5 both answer 1, 5 gets previous_answer 2 and 2
        // gets next_answer 5.
        if (last_answer[to] != 0) {
          links[k].previous_answer = last_answer[to];
          links[last_answer[to] - 1].next_answer = self;
        }
        last_answer[to] = self;
      }
    }
    // Entered after the lookup, so a message never answers itself; emplace leaves the first holder
    // of a repeated number in place.
    if (message.number != 0) first_with.emplace(key(message.conference, message.number), static_cast<uint32_t>(k));
  }
  return links;
}

void AppendThreadText(std::string& out, const ThreadLinks& links) {
  if (links.answers != 0) {
    out += "  ";
    out += UnsignedDecimal(static_cast<uint16_t>(links.answers));
  }
  if (links.first_answer != 0) {
    out += " See ";
    out += UnsignedDecimal(static_cast<uint16_t>(links.first_answer));
  }
}
