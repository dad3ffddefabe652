// Reading MESSAGES.DAT from a map or an archive stream, and walking its
// header chain.
#include "converter/message_walk.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/kob_mail_index.h"
#include "common/qwk_format.h"
#include "common/text_helpers.h"
#include "converter/qwk_header.h"

namespace {

constexpr size_t kStreamPiece = 64 * 1024;  // the least a stream is read by

// Room for at least `size` bytes, the held ones kept.
void MakeRoom(HeldBytes& held, size_t size) {
  if (held.capacity >= size) return;
  const size_t capacity = std::max(size, held.capacity + held.capacity / 2);
  std::unique_ptr<char[]> bigger(new char[capacity]);
  if (held.size > 0) std::memcpy(bigger.get(), held.data.get(), held.size);
  held.data = std::move(bigger);
  held.capacity = capacity;
}

// Reads more of the stream, at least `more` bytes where it has them.
void ReadMore(MessageBytes& input, size_t more) {
  HeldBytes& held = input.held;
  const size_t goal = held.size + std::max(more, kStreamPiece);
  try {
    MakeRoom(held, goal);
  } catch (const std::bad_alloc&) {
    input.failure = ArchiveRead::kNoMemory;
    return;
  }
  while (held.size < goal && !input.ended) {
    size_t got = 0;
    const ArchiveRead read =
        ReadMemberStream(*input.stream, held.data.get() + held.size, held.capacity - held.size, got, input.ended);
    if (read != ArchiveRead::kOk) {
      input.failure = read;
      return;
    }
    held.size += got;
  }
}

}  // namespace

size_t Readable(MessageBytes& input, size_t at, size_t want) {
  if (input.map != nullptr) return at >= input.map->size ? 0 : std::min(want, input.map->size - at);
  // Bytes before `held_from` were handed over or forgotten: never asked again.
  const size_t offset = at - input.held_from;
  while (input.held.size - std::min(offset, input.held.size) < want && !input.ended &&
         input.failure == ArchiveRead::kOk) {
    ReadMore(input, offset + want - input.held.size);
  }
  return offset >= input.held.size ? 0 : std::min(want, input.held.size - offset);
}

const char* BytesAt(const MessageBytes& input, size_t at) {
  if (input.map != nullptr) return input.map->data + at;
  return input.held.data.get() + (at - input.held_from);
}

void ForgetBefore(MessageBytes& input, size_t at) {
  if (input.map != nullptr) {
    if (at > input.released) DosReleaseMapped(*input.map, input.released, at - input.released);
    input.released = std::max(input.released, at);
    return;
  }
  HeldBytes& held = input.held;
  const size_t drop = std::min(at - input.held_from, held.size);
  if (drop == 0) return;
  std::memmove(held.data.get(), held.data.get() + drop, held.size - drop);
  held.size -= drop;
  input.held_from += drop;
}

void HandOverRun(MessageBytes& input, size_t end, MessageRun& run) {
  if (input.map != nullptr) {
    run.bytes = input.map->data + run.input_start;
    return;
  }
  // The run takes the held bytes; the stream keeps what lies past `end`,
  // in the room the run had before.
  std::swap(input.held, run.held);
  const size_t start = input.held_from;
  const size_t kept = end - start < run.held.size ? run.held.size - (end - start) : 0;
  input.held.size = 0;
  input.held_from = end;
  if (kept > 0) {
    MakeRoom(input.held, std::max(kept, run.held.capacity));
    std::memcpy(input.held.data.get(), run.held.data.get() + (end - start), kept);
    input.held.size = kept;
  }
  run.bytes = run.held.data.get() + (run.input_start - start);
}

void ReadToEnd(MessageBytes& input) {
  if (input.map != nullptr) return;
  while (!input.ended && input.failure == ArchiveRead::kOk) {
    ForgetBefore(input, input.held_from + input.held.size);
    ReadMore(input, kStreamPiece);
  }
}

namespace {

constexpr const char kPrematureEnd[] = "Premature end of file when reading QWK message body";

// The length field as a line shows it: its characters, "(blank)" when it
// holds none, and a control byte (such as the 0 of a block of zeros) as
// its hexadecimal value in angle brackets.
std::string LengthFieldText(const std::string& field) {
  if (field.empty()) return "(blank)";
  std::string text;
  for (char c : field) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      text += c;
      continue;
    }
    text += "<" + HexDigits(byte, 2) + ">";
  }
  return text;
}

}  // namespace

bool SkipNonMessages(MessageBytes& input, size_t& at, std::string& field, std::string& fault) {
  while (Readable(input, at, kQwkBlockSize) == kQwkBlockSize) {
    const char* block = BytesAt(input, at);
    const unsigned char status = static_cast<unsigned char>(block[0]);
    if (status != 0 && !IsVoteStatus(status)) return true;
    uint32_t count = 0;
    CollectBlockCount(block, field);
    if (!ParseBlockCount(field, count)) count = 1;
    const size_t length = std::max<size_t>(count, 1) * kQwkBlockSize;
    if (Readable(input, at, length) < length) {
      fault = kPrematureEnd;
      return false;
    }
    at += length;
  }
  return false;
}

bool TakeMessage(MessageBytes& input, size_t& at, MessageSpan& span, std::string& field, std::string& fault) {
  uint32_t count = 0;
  CollectBlockCount(BytesAt(input, at), field);
  if (!ParseBlockCount(field, count)) {
    span = {at, 0};
    fault = "Fault in length value: " + LengthFieldText(field);
    return false;
  }
  span = {at, count};
  const size_t length = std::max<size_t>(count, 1) * kQwkBlockSize;
  if (Readable(input, at, length) < length) {
    fault = kPrematureEnd;
    return false;
  }
  at += length;
  return true;
}

std::vector<BoardMessage> BoardMessages(MessageBytes& input, size_t most, size_t release_every, std::string& fault) {
  std::vector<BoardMessage> messages;
  size_t at = kQwkBlockSize;
  std::string field;
  fault.clear();
  MessageSpan span;
  size_t released = 0;
  while (messages.size() < most && SkipNonMessages(input, at, field, fault)) {
    const size_t header = at;
    const bool whole = TakeMessage(input, at, span, field, fault);
    messages.push_back(DecodeBoardMessage(BytesAt(input, header)));
    if (!whole) break;
    if (at - released >= release_every) {
      ForgetBefore(input, at);
      released = at;
    }
  }
  if (input.map != nullptr) ForgetBefore(input, input.map->size);
  return messages;
}
