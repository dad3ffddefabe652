// Turning the bytes a terminal sends for its keys into the PC's key codes:
// cursor and function keys become 0 followed by the scan code.
#pragma once

#include <string>

// Moves the keys at the front of `input` into `keys`: plain bytes as typed,
// a cursor or function key's sequence as 0 + scan code, a NUL byte as
// 0 + 03h (as the PC gave Ctrl-@).  Every form the common terminals send
// is known: CSI and SS3 with parameters and modifiers (the modifiers are
// taken off: Ctrl-Up is Up), rxvt's "$", "^", "@" and lower-case forms,
// the Linux console's ESC [ [ A, the keypad in application mode, and a
// character key with modifiers as kitty (CSI u) and xterm's
// modifyOtherKeys send it.  A whole sequence is one key or nothing: one
// the PC had no key for, one cut short, and Alt with a character (ESC and
// the character arriving together) are dropped whole.  Returns true when
// `input` still begins with an unfinished sequence that more bytes may
// complete.  With `input_is_quiet` (nothing more arrived in time) a lone
// ESC is the Esc key and an unfinished sequence is nothing.
bool DecodeTerminalKeys(std::string& input, std::string& keys, bool input_is_quiet);

// The PC scan codes of the keys the decoder knows.
constexpr unsigned char kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr unsigned char kScanHome = 0x47, kScanEnd = 0x4F, kScanPgUp = 0x49, kScanPgDn = 0x51;
constexpr unsigned char kScanIns = 0x52, kScanDel = 0x53, kScanF1 = 0x3B;

// How long to wait for the rest of a key sequence after an ESC.
constexpr int kKeySequenceWaitMs = 50;
