// Where a run reads the QWK packet: the files of an unpacked packet in the
// QWKIN folder as ever, or a QWK archive as the board sends it: QWKIN
// naming a zip file (any name), or a folder that holds no CONTROL.DAT but
// .QWK files, whose newest is taken.  An archive's CONTROL.DAT,
// MESSAGES.DAT and HEADERS.DAT are read straight into memory; nothing is
// unpacked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decides where the packet is and reads an archive's members.  A damaged
// archive, one without CONTROL.DAT or MESSAGES.DAT and one too large for
// memory end the run with one line (exit code 0) before anything is done.
void OpenQwkInput();
bool QwkInputIsArchive();
// The archive's path, as the run found it.
const std::string& QwkArchivePath();
// A member's bytes by its upper-case name (CONTROL.DAT or MESSAGES.DAT),
// nullptr when the archive has none (or the packet is no archive).
const std::string* QwkArchiveMember(const std::string& name);
// The header offsets of the messages the archive's HEADERS.DAT marks as
// UTF-8, ascending (found as it is read; it is not kept).
const std::vector<uint64_t>& QwkArchiveUtf8Messages();
// Forgets the archive (start and end of a run).
void ResetQwkInput();
