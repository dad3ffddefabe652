// Where a run reads the QWK packet: the files of an unpacked packet in the
// QWKIN folder as ever, or a QWK archive as the board sends it: QWKIN
// naming a zip file (any name), or a folder that holds no CONTROL.DAT but
// .QWK files, whose newest is taken.  An archive's CONTROL.DAT and
// HEADERS.DAT are read straight into memory, and so is a MESSAGES.DAT of a
// few megabytes; a larger one is inflated piece by piece twice: once to
// check it and walk its headers, once as it is converted.  Nothing is
// unpacked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/message_walk.h"
#include "converter/thread_links.h"

// Decides where the packet is and reads an archive's members.  A damaged
// archive, one without CONTROL.DAT or MESSAGES.DAT, one with a member it
// cannot read (encrypted, compressed by an unknown method, two of a name)
// or larger than a packet's, and one too large for memory end the run with
// one line (exit code 0) before anything is done.
void OpenQwkInput();
bool QwkInputIsArchive();
// The archive's path, as the run found it.
const std::string& QwkArchivePath();
// A member's bytes by its upper-case name (CONTROL.DAT, and MESSAGES.DAT
// when it is small enough to be held whole), nullptr when the archive has
// none held (or the packet is no archive).
const std::string* QwkArchiveMember(const std::string& name);
// The board's numbers of the archive's messages, found as its MESSAGES.DAT
// was checked; taken, so that they are not kept twice.
std::vector<BoardMessage> TakeQwkArchiveBoardMessages();
// The archive's MESSAGES.DAT from its start again, to be read through
// `bytes`; `size` is what the archive says it holds.
void OpenQwkArchiveMessages(MemberStream& stream, MessageBytes& bytes, uint64_t& size);
// Once the conversion has read what it takes: ends the run as the first
// reading would when the stream failed (the archive changed meanwhile) or
// the archive was cut short, else lets the archive go.
void EndQwkArchiveMessages(const MessageBytes& bytes);
// What the archive's HEADERS.DAT tells (found as it is read; the file
// itself is not kept): its UTF-8 messages and long fields.
struct ExtendedHeaders;
const ExtendedHeaders& QwkArchiveHeaders();
// Forgets the archive (start and end of a run).
void ResetQwkInput();

// For tests, which read small archives piece by piece: the largest
// MESSAGES.DAT read whole (0: the usual 8 MiB).
void SetHeldMessagesSize(uint64_t most);
