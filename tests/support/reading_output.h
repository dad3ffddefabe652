// What a reading session showed, picked out of its captured console bytes:
// the message numbers of the headers and the "[C/T]" counters of the
// prompts, each in order.
#pragma once

#include <string>
#include <vector>

// The message numbers shown, in order, from the "Message #:" fields.
inline std::vector<int> Shown(const std::string& out) {
  std::vector<int> numbers;
  const std::string label = "Message #:  ";
  for (size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
    size_t digit = at + label.size();
    numbers.push_back(std::stoi(out.substr(digit, out.find_first_not_of("0123456789", digit) - digit)));
  }
  return numbers;
}

// The "[C/T]" counters of every prompt, in order.
inline std::vector<std::string> Counters(const std::string& out) {
  std::vector<std::string> counters;
  for (size_t at = out.find("\r["); at != std::string::npos; at = out.find("\r[", at + 1))
    counters.push_back(out.substr(at + 1, out.find(']', at) - at));
  return counters;
}
