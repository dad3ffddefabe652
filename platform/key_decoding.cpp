// The key-sequence table and its decoder.
#include "platform/key_decoding.h"

#include <cstring>

#include "platform/utf8_cp437.h"

namespace {

const unsigned char kUp = kScanUp, kDown = kScanDown, kLeft = kScanLeft, kRight = kScanRight;
const unsigned char kHome = kScanHome, kEnd = kScanEnd, kPgUp = kScanPgUp, kPgDn = kScanPgDn;
const unsigned char kIns = kScanIns, kDel = kScanDel, kF1 = kScanF1;
// Keys the PC keyboard had no code for (F11, F12, the keypad's centre):
// a whole sequence that is no key of ours.
const unsigned char kNoKey = 0;

// A key sequence in its plain form: what follows ESC once the modifiers
// are taken off ("[1;5A" is "[A", "[15;2~" is "[15~", SS3 "O2P" is "OP",
// rxvt's "[2$" and "[2^" are "[2~", its "[a" and "Oa" are "[A").  A plain
// byte is the key given for a keypad key in application mode.
struct KeySequence {
  const char* plain;
  unsigned char scan;
  char byte = 0;
};

const KeySequence kSequences[] = {
    // Cursor keys: xterm, VTE, konsole, kitty, the Linux console, tmux
    // (normal and application mode).
    {"[A", kUp}, {"OA", kUp}, {"[B", kDown}, {"OB", kDown},
    {"[C", kRight}, {"OC", kRight}, {"[D", kLeft}, {"OD", kLeft},
    {"[H", kHome}, {"OH", kHome}, {"[F", kEnd}, {"OF", kEnd},
    // The VT220 editing keys: the Linux console, screen and tmux send
    // 1 and 4 for Home and End, rxvt 7 and 8.
    {"[1~", kHome}, {"[7~", kHome}, {"[4~", kEnd}, {"[8~", kEnd},
    {"[2~", kIns}, {"[3~", kDel}, {"[5~", kPgUp}, {"[6~", kPgDn},
    // F1 to F4: SS3 P to S (xterm, VTE, konsole, kitty, tmux), CSI 11 to 14
    // (rxvt, old xterm), CSI P to S with modifiers, kitty's CSI 13 ~ for F3;
    // the Linux console's CSI [ A to E for F1 to F5.
    {"OP", kF1 + 0}, {"[P", kF1 + 0}, {"[11~", kF1 + 0}, {"[[A", kF1 + 0},
    {"OQ", kF1 + 1}, {"[Q", kF1 + 1}, {"[12~", kF1 + 1}, {"[[B", kF1 + 1},
    {"OR", kF1 + 2}, {"[R", kF1 + 2}, {"[13~", kF1 + 2}, {"[[C", kF1 + 2},
    {"OS", kF1 + 3}, {"[S", kF1 + 3}, {"[14~", kF1 + 3}, {"[[D", kF1 + 3},
    {"[15~", kF1 + 4}, {"[[E", kF1 + 4},
    {"[17~", kF1 + 5}, {"[18~", kF1 + 6}, {"[19~", kF1 + 7},
    {"[20~", kF1 + 8}, {"[21~", kF1 + 9},
    // The keypad in application mode (VT100): its Enter, digits and signs.
    {"OM", kNoKey, '\r'}, {"Oj", kNoKey, '*'}, {"Ok", kNoKey, '+'}, {"Ol", kNoKey, ','},
    {"Om", kNoKey, '-'}, {"On", kNoKey, '.'}, {"Oo", kNoKey, '/'}, {"OX", kNoKey, '='},
    {"Op", kNoKey, '0'}, {"Oq", kNoKey, '1'}, {"Or", kNoKey, '2'}, {"Os", kNoKey, '3'},
    {"Ot", kNoKey, '4'}, {"Ou", kNoKey, '5'}, {"Ov", kNoKey, '6'}, {"Ow", kNoKey, '7'},
    {"Ox", kNoKey, '8'}, {"Oy", kNoKey, '9'},
};

const char kEsc = '\x1b';
// A sequence longer than this is no key: it is dropped once it ends, and
// its bytes are not kept waiting for an end that never comes.
const size_t kLongestSequence = 32;

void AppendScanCode(std::string& keys, unsigned char scan_code) {
  keys += '\0';
  keys += static_cast<char>(scan_code);
}

void AppendTableKey(std::string& keys, const std::string& plain) {
  for (const KeySequence& entry : kSequences) {
    if (plain != entry.plain) continue;
    if (entry.byte) {
      keys += entry.byte;
    } else if (entry.scan != kNoKey) {
      AppendScanCode(keys, entry.scan);
    }
    return;
  }
}

// The parameter string's numbers ("113;3" gives 113 and 3); a field that
// is empty, or holds sub-fields ("97:65"), gives its first number or 0.
void Numbers(const std::string& parameters, unsigned (&out)[3]) {
  out[0] = out[1] = out[2] = 0;
  size_t field = 0;
  bool in_sub = false;
  for (char c : parameters) {
    if (c == ';') {
      if (++field >= 3) return;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub && out[field] < 0x110000) {
      out[field] = out[field] * 10 + static_cast<unsigned>(c - '0');
    }
  }
}

// A character key with modifiers, as kitty's CSI u and xterm's
// modifyOtherKeys (CSI 27 ; m ; c ~) send it: Shift and Ctrl make the
// character and control byte they make on any keyboard; Alt, Super, Hyper
// and Meta make no command; Caps Lock and Num Lock change nothing.
void AppendCharacterKey(std::string& keys, unsigned code, unsigned modifiers) {
  const unsigned bits = modifiers > 0 ? modifiers - 1 : 0;
  const unsigned shift = 1, ctrl = 4, locks = 64 | 128;
  if ((bits & ~(shift | ctrl | locks)) != 0) return;
  if (code >= 0xE000 && code <= 0xF8FF) return;  // kitty's function keys
  if (bits & ctrl) {
    if (code >= 'a' && code <= 'z') code -= 0x20;
    if (code < 0x40 || code > 0x5F) return;
    keys += static_cast<char>(code & 0x1F);
    return;
  }
  if ((bits & shift) && code >= 'a' && code <= 'z') code -= 0x20;
  if (code == 0 || code >= 0x110000 || (code >= 0xD800 && code <= 0xDFFF)) return;
  std::string utf8;
  AppendUtf8(utf8, code);
  keys += utf8;
}

// One complete CSI or SS3 sequence (ESC, introducer, `parameters`, `final`)
// turned into its key, or nothing.
void AppendSequenceKey(std::string& keys, char introducer, const std::string& parameters,
                       char final_byte) {
  unsigned numbers[3];
  Numbers(parameters, numbers);
  const bool private_marker = !parameters.empty() && (parameters[0] < '0' || parameters[0] > ';');
  if (private_marker) return;  // "<" mouse reports and the like
  if (introducer == '[' && final_byte == 'u') {
    AppendCharacterKey(keys, numbers[0], numbers[1]);
    return;
  }
  if (introducer == '[' && final_byte == '~' && numbers[0] == 27) {
    AppendCharacterKey(keys, numbers[2], numbers[1]);
    return;
  }
  // rxvt marks Shift, Ctrl and both with "$", "^" and "@" in place of "~",
  // and Shift- and Ctrl-cursor keys with lower-case finals.
  if (introducer == '[' && (final_byte == '$' || final_byte == '^' || final_byte == '@'))
    final_byte = '~';
  if (final_byte >= 'a' && final_byte <= 'd' && parameters.empty()) {
    final_byte = static_cast<char>(final_byte - 'a' + 'A');
    introducer = '[';
  }
  std::string plain(1, introducer);
  if (final_byte == '~') plain += std::to_string(numbers[0]);
  plain += final_byte;
  AppendTableKey(keys, plain);
}

bool IsFinal(unsigned char byte, char introducer, bool has_parameters) {
  if (byte >= 0x40 && byte <= 0x7E) return true;
  // rxvt's "$" ends a key sequence that has its number.
  return introducer == '[' && byte == '$' && has_parameters;
}

enum class Parse { kDone, kUnfinished };

// Decodes the sequence at the front of `input` (which begins with ESC).
Parse DecodeEscape(std::string& input, std::string& keys, bool input_is_quiet) {
  if (input.size() == 1) {
    if (!input_is_quiet) return Parse::kUnfinished;
    keys += kEsc;  // a lone ESC is the Esc key
    input.erase(0, 1);
    return Parse::kDone;
  }
  const char introducer = input[1];
  if (introducer != '[' && introducer != 'O') {
    if (introducer == kEsc) {
      if (input.size() == 2 && !input_is_quiet) return Parse::kUnfinished;
      // Alt with a cursor or function key (rxvt): the sequence decides.
      // Otherwise the first ESC is the Esc key.
      if (input.size() == 2 || (input[2] != '[' && input[2] != 'O')) keys += kEsc;
      input.erase(0, 1);
      return Parse::kDone;
    }
    // Alt with a key: no command.  A character typed as UTF-8 goes whole.
    size_t length = 1;
    uint32_t code_point = 0;
    if (static_cast<unsigned char>(introducer) >= 0x80) {
      length = DecodeUtf8(input, 1, code_point);
      if (length == 0 && input.size() < 5 && !input_is_quiet) return Parse::kUnfinished;
      if (length == 0) length = 1;
    }
    input.erase(0, 1 + length);
    return Parse::kDone;
  }
  // ESC [ [ letter: the Linux console's F1 to F5.
  size_t i = 2;
  if (introducer == '[' && i < input.size() && input[i] == '[') {
    if (input.size() < 4) {
      if (!input_is_quiet) return Parse::kUnfinished;
      input.clear();
      return Parse::kDone;
    }
    AppendTableKey(keys, std::string("[[") + input[3]);
    input.erase(0, 4);
    return Parse::kDone;
  }
  while (i < input.size() && input[i] >= 0x30 && input[i] <= 0x3F) ++i;
  const bool has_parameters = i > 2;
  while (i < input.size() && input[i] >= 0x20 && input[i] <= 0x2F &&
         !IsFinal(static_cast<unsigned char>(input[i]), introducer, has_parameters))
    ++i;
  if (i >= input.size()) {
    if (input_is_quiet) {
      input.clear();  // cut short: nothing
      return Parse::kDone;
    }
    // Too long to be a key: its bytes are not kept, and a private marker
    // makes sure its end gives no key either.
    if (input.size() >= kLongestSequence) input.replace(2, std::string::npos, "<");
    return Parse::kUnfinished;
  }
  const unsigned char final_byte = static_cast<unsigned char>(input[i]);
  if (!IsFinal(final_byte, introducer, has_parameters)) {
    // Not a sequence after all (a control byte inside it): ESC and its
    // introducer go, and the byte is a key of its own.
    input.erase(0, i);
    return Parse::kDone;
  }
  if (i < kLongestSequence)
    AppendSequenceKey(keys, introducer, input.substr(2, i - 2), static_cast<char>(final_byte));
  input.erase(0, i + 1);
  return Parse::kDone;
}

}  // namespace

bool DecodeTerminalKeys(std::string& input, std::string& keys, bool input_is_quiet) {
  while (!input.empty()) {
    if (input[0] == kEsc) {
      if (DecodeEscape(input, keys, input_is_quiet) == Parse::kUnfinished) return true;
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
