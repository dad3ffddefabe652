// What a real packet's MESSAGES.DAT says of each message, read here on its
// own (no code of the converter), for the tests that compare the reader's
// screens with the board's bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct RealMessage {
  uint16_t conference = 0;
  std::string number;     // the board's, blanks taken off
  std::string reference;  // the board's number of the message it answers
  std::string to, from, subject;  // the 25-character fields
  std::vector<std::string> lines;  // the text split at E3h, padding off
};

inline std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every header that is no vote (status "V") and not a block of 0, in the
// order of the file: message k of the list is the converted packet's
// message k + 1.
inline std::vector<RealMessage> RealMessages(const std::string& file) {
  std::vector<RealMessage> messages;
  for (size_t at = 128; at + 128 <= file.size();) {
    const std::string header = file.substr(at, 128);
    if (header[0] == '\0') {
      at += 128;
      continue;
    }
    const size_t blocks = std::max<size_t>(1, std::stoul(TrimBlanks(header.substr(116, 6))));
    if (header[0] != 'V') {
      RealMessage m;
      m.conference = static_cast<uint16_t>(static_cast<unsigned char>(header[123]) |
                                           static_cast<unsigned char>(header[124]) << 8);
      m.number = TrimBlanks(header.substr(1, 7));
      m.reference = TrimBlanks(header.substr(108, 8));
      m.to = header.substr(21, 25);
      m.from = header.substr(46, 25);
      m.subject = header.substr(71, 25);
      std::string text = file.substr(at + 128, (blocks - 1) * 128);
      size_t end = text.size();
      while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
      text.resize(end);
      size_t start = 0;
      for (size_t e3; (e3 = text.find('\xe3', start)) != std::string::npos; start = e3 + 1)
        m.lines.push_back(text.substr(start, e3 - start));
      if (start < text.size()) m.lines.push_back(text.substr(start));
      messages.push_back(m);
    }
    at += blocks * 128;
  }
  return messages;
}
