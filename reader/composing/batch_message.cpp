// Reading a message's header lines and text from the batch file for a reply or
// a forward.
#include "reader/composing/batch_message.h"

#include "common/kob_batch_header.h"
#include "common/name_case.h"
#include "reader/batch_file.h"
#include "reader/composing/addressee.h"
#include "reader/message_header.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/reply_record.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kAddressMax = 36;
// Names are kept as long as a reply can carry them (the whole one of
// extended QWK); the import refuses one longer than the packet takes.
constexpr size_t kNameMax = kQwkAddresseeMax;

// One header line's two fields (see HeaderFirstField); a short (damaged)
// line does not run on into the next one.
void ReadHeaderLine(BatchCursor& cursor, std::string& first, std::string& second) {
  std::string line;
  ReadBodyLineToLf(cursor, line);
  first = HeaderFirstField(line);
  second = HeaderSecondField(line);
}

// The full fields of the packet's full-header file, where it has them.
void TakeFullFields(const std::string& drive, const MailIndexEntry& entry, AnsweredHeader& header,
                    BodyStart& start) {
  FullHeaderRecord record;
  FullHeaderFields fields;
  if (!ReadFullHeader(drive, entry.number, record, fields)) return;
  for (auto [full, name] : {std::pair{&fields.to, &header.to}, std::pair{&fields.from, &header.from}}) {
    if (full->empty()) continue;
    *name = *full;
    CapitalizeName(*name);
    *name = name->substr(0, kNameMax);
  }
  if (!fields.subject.empty()) {
    start.has_subject = true;
    start.subject = fields.subject.substr(0, kReplySubjectMax);
  }
}

}  // namespace

BatchCursor CursorAt(const MailIndexEntry& entry) {
  BatchCursor cursor;
  cursor.offset = entry.offset;
  return cursor;
}

AnsweredHeader ReadAnsweredHeader(BatchCursor& cursor) {
  AnsweredHeader header;
  std::string ignored;
  ReadHeaderLine(cursor, header.to, ignored);
  ReadHeaderLine(cursor, header.from, header.date);
  ReadHeaderLine(cursor, header.subject, ignored);
  ReadHeaderLine(cursor, ignored, ignored);
  CapitalizeName(header.to);
  CapitalizeName(header.from);
  header.to = header.to.substr(0, kNameMax);
  header.from = header.from.substr(0, kNameMax);
  header.subject = header.subject.substr(0, kReplySubjectMax);
  return header;
}

BodyStart ScanBodyStart(const std::string& drive, const MailIndexEntry& entry, BatchCursor& cursor,
                        AnsweredHeader& header, bool qwk) {
  BodyStart start;
  std::string line;
  std::string_view value;
  for (;;) {
    const uint64_t noted = cursor.offset;
    if (!ReadBodyLine(cursor, line)) {
      start.text_offset = noted;
      break;
    }
    if (qwk && ExtendedHeaderValue(line, "Subject: ", header.subject, value)) {
      start.has_subject = true;
      start.subject = std::string(value.substr(0, kReplySubjectMax));
    } else if (qwk && ExtendedHeaderValue(line, "To: ", header.to, value)) {
      std::string name(value);
      CapitalizeName(name);
      header.to = name.substr(0, kNameMax);
    } else if (qwk && ExtendedHeaderValue(line, "From: ", header.from, value)) {
      std::string name(value);
      CapitalizeName(name);
      header.from = name.substr(0, kNameMax);
    } else if (StartsWith(line, "RE: ")) {
      start.has_subject = true;
      start.subject = line.substr(4, kReplySubjectMax);
    } else if (StartsWith(line, "FROM-ADDRESS: ")) {
      start.has_address = true;
      start.address = line.substr(14, kAddressMax);
    } else if (!line.empty()) {
      start.text_offset = noted;
      break;
    }
  }
  cursor.offset = start.text_offset;
  TakeFullFields(drive, entry, header, start);
  return start;
}

bool IsEndLine(const std::string& line) { return line == kSeparatorLine; }
