// The key-sequence table and its decoder.
#include "platform/key_decoding.h"

#include <cstring>

namespace {

struct KeySequence {
  const char* bytes;
  unsigned char scan_code;
};

const unsigned char kUp = kScanUp, kDown = kScanDown, kLeft = kScanLeft, kRight = kScanRight;
const unsigned char kHome = kScanHome, kEnd = kScanEnd, kPgUp = kScanPgUp, kPgDn = kScanPgDn;
const unsigned char kIns = kScanIns, kDel = kScanDel, kF1 = kScanF1;

// The forms sent by xterm and its kin, the VT220 family, rxvt and the Linux
// console, for keys without modifiers.
const KeySequence kSequences[] = {
    {"\x1b[A", kUp},     {"\x1bOA", kUp},
    {"\x1b[B", kDown},   {"\x1bOB", kDown},
    {"\x1b[C", kRight},  {"\x1bOC", kRight},
    {"\x1b[D", kLeft},   {"\x1bOD", kLeft},
    {"\x1b[H", kHome},   {"\x1bOH", kHome},  {"\x1b[1~", kHome}, {"\x1b[7~", kHome},
    {"\x1b[F", kEnd},    {"\x1bOF", kEnd},   {"\x1b[4~", kEnd},  {"\x1b[8~", kEnd},
    {"\x1b[5~", kPgUp},  {"\x1b[6~", kPgDn},
    {"\x1b[2~", kIns},   {"\x1b[3~", kDel},
    {"\x1bOP", kF1 + 0}, {"\x1b[11~", kF1 + 0}, {"\x1b[[A", kF1 + 0},
    {"\x1bOQ", kF1 + 1}, {"\x1b[12~", kF1 + 1}, {"\x1b[[B", kF1 + 1},
    {"\x1bOR", kF1 + 2}, {"\x1b[13~", kF1 + 2}, {"\x1b[[C", kF1 + 2},
    {"\x1bOS", kF1 + 3}, {"\x1b[14~", kF1 + 3}, {"\x1b[[D", kF1 + 3},
    {"\x1b[15~", kF1 + 4}, {"\x1b[[E", kF1 + 4},
    {"\x1b[17~", kF1 + 5},
    {"\x1b[18~", kF1 + 6},
    {"\x1b[19~", kF1 + 7},
    {"\x1b[20~", kF1 + 8},
    {"\x1b[21~", kF1 + 9},
};

const char kEsc = '\x1b';

bool StartsWith(const std::string& text, const char* prefix, size_t length) {
  return text.size() >= length && text.compare(0, length, prefix, length) == 0;
}

// The table entry that `text` begins with, or nullptr.
const KeySequence* FindSequenceAtFront(const std::string& text) {
  for (const KeySequence& entry : kSequences) {
    if (StartsWith(text, entry.bytes, strlen(entry.bytes))) return &entry;
  }
  return nullptr;
}

// True when `text` is a proper beginning of some table entry.
bool BeginsSomeSequence(const std::string& text) {
  for (const KeySequence& entry : kSequences) {
    size_t length = strlen(entry.bytes);
    if (text.size() < length && entry.bytes[text.size()] != '\0' &&
        text.compare(0, text.size(), entry.bytes, text.size()) == 0) {
      return true;
    }
  }
  return false;
}

// Length of a complete control sequence ESC "[" params intermediates final
// at the front of `text`; 0 when it is unfinished, npos when the bytes after
// ESC "[" are not one.
size_t ControlSequenceLength(const std::string& text) {
  size_t i = 2;
  while (i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F) ++i;
  while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
  if (i >= text.size()) return 0;
  if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
  return std::string::npos;
}

// A sequence with modifiers (ESC [ 1 ; 5 A for Ctrl-Up, ESC [ 5 ; 3 ~ for
// Alt-PgUp) is taken as the plain key.
std::string WithoutModifiers(const std::string& sequence) {
  size_t semicolon = sequence.find(';');
  if (semicolon == std::string::npos) return sequence;
  std::string first = sequence.substr(2, semicolon - 2);
  char final_byte = sequence.back();
  if (final_byte != '~' && first == "1") first.clear();
  return std::string("\x1b[") + first + final_byte;
}

void AppendScanCode(std::string& keys, unsigned char scan_code) {
  keys += '\0';
  keys += static_cast<char>(scan_code);
}

// Decodes the sequence at the front of `input` (which begins with ESC).
// Returns false when it is unfinished and more bytes may complete it.
bool DecodeEscape(std::string& input, std::string& keys, bool input_is_quiet) {
  if (const KeySequence* entry = FindSequenceAtFront(input)) {
    AppendScanCode(keys, entry->scan_code);
    input.erase(0, strlen(entry->bytes));
    return true;
  }
  bool control = input.size() >= 2 && input[1] == '[';
  bool shift3 = input.size() >= 2 && input[1] == 'O';
  size_t length = control ? ControlSequenceLength(input) : 0;
  bool unfinished = input.size() == 1 || BeginsSomeSequence(input) ||
                    (control && length == 0) || (shift3 && input.size() < 3);
  if (unfinished && !input_is_quiet) return false;
  if (!unfinished && control && length != std::string::npos) {
    // A complete sequence not in the table: a modified key, or one the PC
    // keyboard had no code for (dropped).
    const KeySequence* entry = FindSequenceAtFront(WithoutModifiers(input.substr(0, length)));
    if (entry) AppendScanCode(keys, entry->scan_code);
    input.erase(0, length);
    return true;
  }
  if (!unfinished && shift3) {
    input.erase(0, 3);  // a keypad key the table does not know
    return true;
  }
  // A lone ESC, or ESC followed by something that starts no sequence (an
  // Alt-key): the ESC is a key of its own and the rest plain keys.
  keys += kEsc;
  input.erase(0, 1);
  return true;
}

}  // namespace

bool DecodeTerminalKeys(std::string& input, std::string& keys, bool input_is_quiet) {
  while (!input.empty()) {
    if (input[0] == kEsc) {
      if (!DecodeEscape(input, keys, input_is_quiet)) return true;
      continue;
    }
    if (input[0] == '\0') {
      AppendScanCode(keys, 0x03);
    } else {
      keys += input[0];
    }
    input.erase(0, 1);
  }
  return false;
}
