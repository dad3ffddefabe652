// What the packers' format code needs of the run, taken once per packing:
// the packet's user, the packing settings, the signatures and the origin
// lines.  The format code reads these and no program-wide state.
#pragma once

#include <string>

#include "reader/reader_state.h"

struct PackingContext {
  UserRecord user;           // names, address, system-type prefix, BBS id
  bool soft_cr = false;      // SOFTCR: lines ending in a blank joined
  bool use_pid = false;      // PID kludge and a bare tear line
  bool use_tag = false;      // tag line in areas without an origin
  bool qwk_tear = false;     // QWK: the tear line with the program mark
  bool qwk_caps = false;     // QWK: names in capitals
  bool eight_bit = false;    // the text keeps 8-bit characters
  bool visible = false;      // the program mark as a text line
  std::string sign[10];      // signature lines 1..9 (index 0 unused)
  std::string own_origin;    // ORIGIN: for areas with their own origin
  std::string origin_line;   // the packet's origin line
};

// The context of this run, from the settings and the loaded packet.
PackingContext CurrentPackingContext();
