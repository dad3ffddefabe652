// MESSAGES.DAT as the walk through its messages reads it, on either road:
// a file mapped whole, or an archive member inflated as the walk goes, into
// buffers used again run after run; and the walk's steps over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/message_run.h"
#include "converter/qwk_archive.h"
#include "converter/thread_links.h"
#include "platform/file_map.h"

struct MessageBytes {
  const FileMap* map = nullptr;    // the whole file in memory, or
  MemberStream* stream = nullptr;  // the member read piece by piece
  size_t released = 0;             // of a map: its pages before this are given back
  // Of a stream: the bytes it gave from `held_from` on.
  HeldBytes held;
  size_t held_from = 0;
  bool ended = false;  // the stream has given its last byte
  // Why the stream stopped early; the walk then meets its end there.
  ArchiveRead failure = ArchiveRead::kOk;
};

// Makes the `want` bytes at `at` readable where the file has them; returns
// how many are (fewer only at the file's end).  Earlier pointers from
// BytesAt may move.
size_t Readable(MessageBytes& input, size_t at, size_t want);
const char* BytesAt(const MessageBytes& input, size_t at);
// The bytes before `at` will not be read again: their memory may go.
void ForgetBefore(MessageBytes& input, size_t at);
// Gives the run the bytes from its start up to `end` (and maybe some
// more): a map's in place, a stream's moved into the run's buffer, whose
// room takes the stream's next bytes.
void HandOverRun(MessageBytes& input, size_t end, MessageRun& run);
// Reads the rest of a stream to its end (its size and CRC checked there).
void ReadToEnd(MessageBytes& input);

// Passes over what is no message, as a reading block by block meets it: a
// header whose status byte is 0 (no message) or "V" (a vote or poll
// record), with all the blocks its length field gives (one block when that
// is no number, as in a block of zeros).  False when no whole block is
// left, or, with `fault` set, when such a record runs past the end of the
// file, as a message there would.
bool SkipNonMessages(MessageBytes& input, size_t& at, std::string& field, std::string& fault);
// The message whose header is at `at`: false, with `fault` saying why, when
// its length field is no number or the file ends inside its text (the
// faulty message is listed all the same, as only its header is converted).
bool TakeMessage(MessageBytes& input, size_t& at, MessageSpan& span, std::string& field, std::string& fault);
// The board's numbers of every message the conversion takes (at most
// `most`), the faulty last one included, by the same walk; the memory of
// what it passed goes as it passes.  `fault` says why the walk ended
// early, "" when it did not.
std::vector<BoardMessage> BoardMessages(MessageBytes& input, size_t most, size_t release_every, std::string& fault);
