// The search of the packet's messages, message by message: the whole
// message's bytes are scanned at once, and only a message where the text
// occurs is read line by line to tell where it was found.
#include "reader/reading/message_search.h"

#include <cstring>

#include "common/kob_batch_header.h"
#include "reader/message_fields.h"
#include "reader/reading/message_text.h"

namespace {

constexpr size_t kLineMax = 255;

// The line around `at`: its start and its end (before CR LF).
void LineAround(const char* data, size_t size, size_t at, size_t& start, size_t& end) {
  start = at;
  while (start > 0 && data[start - 1] != '\n') --start;
  end = at;
  while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
}

// The message ends at its separator line: true when one stands between
// `from` and `before` (a line of its own).
bool SeparatorBetween(const char* data, size_t from, size_t before) {
  const size_t length = std::strlen(kSeparatorLine);
  for (size_t at = from; at + length <= before; ++at) {
    const void* found = std::memchr(data + at, kSeparatorLine[0], before - at);
    if (found == nullptr) return false;
    at = static_cast<size_t>(static_cast<const char*>(found) - data);
    if (at + length > before) return false;
    const bool line_start = at == 0 || data[at - 1] == '\n';
    const bool line_end = at + length == before || data[at + length] == '\r' || data[at + length] == '\n';
    if (line_start && line_end && std::memcmp(data + at, kSeparatorLine, length) == 0) return true;
  }
  return false;
}

bool FieldHit(const FoldedPattern& pattern, std::string_view value, HitField field, SearchHit& hit) {
  const size_t at = FindFolded(pattern, value.data(), value.size());
  if (at == kNoMatch) return false;
  hit.field = field;
  hit.line = std::string(value);
  hit.match = at;
  return true;
}

bool HeaderHit(const FoldedPattern& pattern, const MessageFields& fields, SearchHit& hit) {
  return FieldHit(pattern, fields.from, HitField::kFrom, hit) ||
         FieldHit(pattern, fields.to, HitField::kTo, hit) ||
         FieldHit(pattern, fields.subject, HitField::kSubject, hit);
}

// The first match in the message's text that a reader sees: not in a
// hidden control line, not past the separator line.
bool TextHit(const SearchRequest& request, const FoldedPattern& pattern, const char* data, size_t size,
             size_t text, size_t first, SearchHit& hit) {
  for (size_t at = first; at != kNoMatch && at < size;) {
    if (at >= text) {
      size_t start = 0, end = 0;
      LineAround(data, size, at, start, end);
      if (SeparatorBetween(data, text, end)) return false;
      std::string line(data + start, end - start);
      if (request.kludges || !IsControlLine(line)) {
        hit.field = HitField::kText;
        hit.match = at - start;
        hit.line = line.substr(0, kLineMax);
        if (hit.match >= hit.line.size()) hit.match = 0;
        return true;
      }
      at = end;  // the rest of a hidden line holds nothing the reader sees
    } else {
      at = text;  // a match in the header counts only through its fields
    }
    const size_t next = FindFolded(pattern, data + at, size - at);
    at = next == kNoMatch ? kNoMatch : at + next;
  }
  return false;
}

}  // namespace

bool SearchMessage(const SearchRequest& request, const FoldedPattern& pattern, const char* data,
                   size_t size, SearchHit& hit, const FullHeaderFields* full) {
  size_t first = kNoMatch;
  if (request.place != SearchPlace::kHeaders) {
    first = FindFolded(pattern, data, size);
    // Nothing anywhere in the bytes: no field holds it either, unless the
    // full-header file gives the message's fields.
    if (first == kNoMatch && full == nullptr) return false;
  }
  MessageFields fields = ParseMessageFields(data, size, request.qwk);
  if (full != nullptr) TakeFullFields(*full, fields);
  const bool found = (request.place != SearchPlace::kText && HeaderHit(pattern, fields, hit)) ||
                     (request.place != SearchPlace::kHeaders &&
                      TextHit(request, pattern, data, size, fields.text, first, hit));
  if (found) {
    hit.from = std::string(fields.from);
    hit.subject = std::string(fields.subject);
  }
  return found;
}

void StartSearch(PacketSearch& search, const SearchRequest& request) {
  search = PacketSearch();
  search.request = request;
  search.pattern = PrepareFoldedPattern(request.text);
  search.done = request.text.empty();
  if (!search.done) search.full = ReadFullHeaderFile(g_settings.drive, g_index.records.size());
}

bool SearchOn(PacketSearch& search, const BatchView& view, size_t want, uint32_t most_records) {
  const uint32_t count = static_cast<uint32_t>(view.ends.size());
  for (uint32_t looked = 0; !search.done && search.hits.size() < want && looked < most_records; ++looked) {
    if (search.next_record > count) {
      search.done = true;
      break;
    }
    const uint32_t record = search.next_record++;
    const MailIndexEntry& entry = g_index.records[record - 1];
    if (search.request.area != kAllAreas && entry.area != static_cast<uint16_t>(search.request.area))
      continue;
    const ByteSpan bytes = MessageBytes(view, record);
    SearchHit hit;
    FullHeaderFields full;
    const bool has_full = FullFieldsOf(search.full, entry.number, full);
    if (SearchMessage(search.request, search.pattern, bytes.data, bytes.size, hit, has_full ? &full : nullptr)) {
      hit.record = record;
      search.hits.push_back(hit);
    }
  }
  if (search.next_record > count) search.done = true;
  return search.done;
}
