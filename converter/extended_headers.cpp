// Finding the UTF-8 messages in HEADERS.DAT, and turning their fields and text
// into CP 437.
#include "converter/extended_headers.h"

#include <algorithm>
#include <cstring>

#include "common/qwk_format.h"
#include "platform/console_device.h"

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  // A text of nothing but blanks must leave here: substr throws when its start is past the end, as
  // npos would be.
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    // Only the ASCII letters change, so bytes of 80h and up pass through whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "[1a80]" -> 0x1a80; false for anything else.
bool SectionOffset(const std::string& line, uint64_t& offset) {
  // At least one digit and at most 16 between the brackets, so the value cannot overflow its 64
  // bits.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']' || line.size() > 18) return false;
  offset = 0;
  for (size_t k = 1; k + 1 < line.size(); ++k) {
    const char c = line[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    // For "[1a80]" the value grows 1, 1Ah, 1A8h, 1A80h, which is 6784.
    offset = offset * 16 + static_cast<uint64_t>(digit);
  }
  return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// This pair of overloads lets SortUnique order plain offsets and field records by the same key.
uint64_t OffsetOf(uint64_t offset) { return offset; }
uint64_t OffsetOf(const BoardHeaderFields& fields) { return fields.offset; }

// One section while it is read: its fields wait for its Utf8 line, which
// may come after them.
struct SectionRead {
  // Stays false before the first section and after a bracketed line that is no offset; EndSection
  // then drops what was gathered.
  bool valid = false;
  uint64_t offset = 0;
  bool utf8 = false;
  // Flags rather than a test for "", so that a first line with an empty value still shuts out a
  // later one of the same key.
  bool seen_to = false, seen_from = false, seen_subject = false;
  std::string to, from, subject;  // as they stand
};

bool KeyIs(const char* first, size_t key_length, const char* key) {
  if (std::strlen(key) != key_length) return false;
  for (size_t k = 0; k < key_length; ++k) {
    // Setting bit 20h folds capitals to small letters and leaves the 8 of "utf8" as it is; `key`
    // must therefore be given in small letters.
    if ((first[k] | 0x20) != key[k]) return false;
  }
  return true;
}

// A field's value in CP 437, kept only when longer than the header
// block's 25 characters.
std::string LongValue(const std::string& value, bool utf8) {
  // Converted before it is measured, because a UTF-8 character may take several bytes where CP 437
  // takes one.
  std::string text = Trimmed(utf8 ? Utf8ToCp437(value) : value);
  if (text.size() <= kQwkNameWidth) return "";
  if (text.size() > kFullFieldMax) text.resize(kFullFieldMax);
  return text;
}

void EndSection(const SectionRead& section, ExtendedHeaders& headers) {
  if (!section.valid) return;
  if (section.utf8) headers.utf8.push_back(section.offset);
  BoardHeaderFields fields;
  fields.offset = section.offset;
  fields.to = LongValue(section.to, section.utf8);
  fields.from = LongValue(section.from, section.utf8);
  fields.subject = LongValue(section.subject, section.utf8);
  if (!fields.to.empty() || !fields.from.empty() || !fields.subject.empty()) headers.fields.push_back(fields);
}

// A line "key: value" or "key = value" of the section.
void ReadLine(const char* first, const char* line_end, SectionRead& section) {
  // The first mark splits the line, so "Subject: Re: x" has the key "Subject" and keeps the second
  // colon in its value.
  const char* mark = first;
  while (mark < line_end && *mark != ':' && *mark != '=') ++mark;
  if (mark == line_end) return;
  size_t key_length = static_cast<size_t>(mark - first);
  while (key_length > 0 && (first[key_length - 1] == ' ' || first[key_length - 1] == '\t')) --key_length;
  const std::string value(mark + 1, line_end);
  if (KeyIs(first, key_length, "utf8")) {
    const std::string flag = Lower(Trimmed(value));
    if (flag == "true" || flag == "yes" || flag == "1") section.utf8 = true;
  } else if (*mark == ':' && KeyIs(first, key_length, "to") && !section.seen_to) {
    // The fields need the colon form, while the Utf8 line may use either mark.
    section.seen_to = true;
    section.to = value;
  } else if (*mark == ':' && KeyIs(first, key_length, "sender") && !section.seen_from) {
    section.seen_from = true;
    section.from = value;
  } else if (*mark == ':' && KeyIs(first, key_length, "subject") && !section.seen_subject) {
    section.seen_subject = true;
    section.subject = value;
  }
}

template <typename Entry>
void SortUnique(std::vector<Entry>& entries) {
  // The sort is stable, so of several entries with one offset the earliest added stays in front,
  // and that is the one std::unique keeps.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return OffsetOf(a) < OffsetOf(b); });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return OffsetOf(a) == OffsetOf(b); }),
                entries.end());
}

}  // namespace

// Lines are looked at in place: the file is large (a section per message).
ExtendedHeaders ReadExtendedHeaders(const std::string& headers_dat) {
  ExtendedHeaders headers;
  SectionRead section;
  const char* at = headers_dat.data();
  const char* const end = at + headers_dat.size();
  while (at < end) {
    const char* line_end = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    // The last line may lack its line feed; `at` then moves past `end` and the loop stops.
    if (line_end == nullptr) line_end = end;
    const char* first = at;
    at = line_end + 1;
    // Noted before the blanks are skipped, since afterwards nothing shows that the line was
    // indented.
    const bool goes_on = *first == ' ' || *first == '\t';
    while (first < line_end && (*first == ' ' || *first == '\t')) ++first;
    const char* last = line_end;
    while (last > first && (last[-1] == '\r' || last[-1] == ' ')) --last;
    if (first == last) continue;
    if (*first == '[') {
      // Any line beginning with a bracket closes the section before it, even one that is no
      // offset, so the lines below it are not credited to the earlier message.
      EndSection(section, headers);
      section = SectionRead{};
      section.valid = SectionOffset(Trimmed(std::string(first, last)), section.offset);
      continue;
    }
    // A line that goes on an earlier one may still be Synchronet's Utf8
    // line written with blanks before it; no field is taken from it.
    if (!section.valid) continue;
    // The length is capped at what the line holds, so a shorter line fails the comparison instead
    // of being read past its end.
    if (goes_on && !KeyIs(first, std::min<size_t>(4, static_cast<size_t>(last - first)), "utf8")) continue;
    ReadLine(first, last, section);
  }
  // No bracketed line follows the last section, so it is closed here.
  EndSection(section, headers);
  // LongFieldsOf and IsUtf8Message search by halving and rely on this order.
  SortUnique(headers.utf8);
  SortUnique(headers.fields);
  return headers;
}

std::vector<uint64_t> Utf8MessageOffsets(const std::string& headers_dat) {
  return ReadExtendedHeaders(headers_dat).utf8;
}

const BoardHeaderFields* LongFieldsOf(const ExtendedHeaders& headers, uint64_t header) {
  auto found = std::lower_bound(headers.fields.begin(), headers.fields.end(), header,
                                [](const BoardHeaderFields& fields, uint64_t offset) { return fields.offset < offset; });
  // lower_bound gives the first entry not below `header`, which may belong to a later message. The
  // pointer returned is into `headers.fields` and lasts only while that vector is unchanged.
  return found != headers.fields.end() && found->offset == header ? &*found : nullptr;
}

bool IsUtf8Message(const std::vector<uint64_t>& offsets, uint64_t header) {
  return std::binary_search(offsets.begin(), offsets.end(), header);
}

std::string Utf8FieldToCp437(const char* field, size_t width) {
  size_t end = width;
  // A lead byte among the last three whose character runs past the field.
  for (size_t back = 1; back <= 3 && back <= end; ++back) {
    const unsigned char byte = static_cast<unsigned char>(field[end - back]);
    if (IsContinuation(byte)) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // With a width of 25 and E2h 82h as the last two bytes, the lead is found at `back` 2 but
    // needs 3 bytes, so `end` becomes 23. A character that just fits is kept.
    if (length > back) end -= back;
    break;
  }
  std::string text = Utf8ToCp437(std::string(field, end));
  text.resize(width, ' ');
  return text;
}

std::string Utf8TextToCp437(const char* text, size_t size) {
  std::string out;
  out.reserve(size);
  // Start of the stretch not yet converted; it moves on only at a real line end.
  size_t line = 0;
  for (size_t k = 0; k < size; ++k) {
    if (static_cast<unsigned char>(text[k]) != 0xE3) continue;
    // E3h begins a character (U+3000 to U+3FFF) when two continuation
    // bytes follow; else it ends the line.
    if (k + 2 < size && IsContinuation(static_cast<unsigned char>(text[k + 1])) &&
        IsContinuation(static_cast<unsigned char>(text[k + 2]))) {
      // With the loop's own step this passes all three bytes, which stay in the stretch and are
      // converted with it.
      k += 2;
      continue;
    }
    out += Utf8ToCp437(std::string(text + line, k - line));
    out += '\xE3';
    line = k + 1;
  }
  // What follows the last line end, or the whole text when there was none.
  out += Utf8ToCp437(std::string(text + line, size - line));
  // Rounds up to whole blocks: 130 bytes become 256, 128 stay 128, and an empty text stays empty.
  out.resize((out.size() + 127) / 128 * 128, ' ');
  return out;
}
