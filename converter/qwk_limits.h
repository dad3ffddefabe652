// The largest QWK files a packet can have, for both roads: the unpacked
// files of the QWKIN folder and the members of a QWK archive.  Anything
// larger is no packet a board writes, and is refused before it is read.
#pragma once

#include <cstddef>
#include <cstdint>

// CONTROL.DAT: the board's lines and at most 256 conferences take a few
// kilobytes; only its first lines are read.
constexpr uint64_t kMostControlDatSize = uint64_t{1} << 20;
// HEADERS.DAT: a section of about a kilobyte for each of at most 65535
// messages.
constexpr uint64_t kMostHeadersDatSize = uint64_t{256} << 20;
// MESSAGES.DAT: the message batch file it becomes holds at most 4 GiB
// (32-bit offsets), and a message's text takes no fewer bytes there.
constexpr uint64_t kMostMessagesDatSize = uint64_t{4} << 30;
// An archive member, read into memory whole.
constexpr size_t kMostArchiveMemberSize = size_t{1} << 31;
