// What composing needs of the run, taken once per command: the packet's
// user and whether it takes netmail, and the composing settings.  The
// composing code reads these and no program-wide state; the commands get
// the context from their callers.
#pragma once

#include <cstdint>
#include <string>

#include "reader/reader_state.h"

struct ComposingContext {
  UserRecord user;               // names, address, QWK mode
  bool netmail_present = false;  // the packet has a netmail area to write into
  bool eight_bit = false;        // 8BIT: typed texts keep their 8-bit characters
  bool kludges = false;          // KLUDGES: a forward shows the kludge lines it copies
  bool no_strip = false;         // NOSTRIP: quoted lines keep their leading blanks
  uint16_t max_quote = 79;       // MAXQUOTE: the quote's line width
  std::string intro;             // INTRO: the quote header's pattern
  std::string sign[10];          // signature lines 1..9 (index 0 unused)
  std::string drive;             // DRIVE: the packet's folder
  std::string fast_drive;        // FASTDRIVE: the prepared message's folder
  std::string editor;            // EDITOR: the command that edits the prepared message
};

// The context of this run, from the settings and the loaded packet.
ComposingContext CurrentComposingContext();
