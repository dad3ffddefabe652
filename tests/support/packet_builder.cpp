// Writes the packet a test states through PacketBuilder (see the header).
#include "tests/support/packet_builder.h"

#include <fstream>
#include <stdexcept>

namespace {

const std::vector<std::string> kDefaultSummaryPreface = {
    "Summary of your mail", "", kSummaryHeading, ""};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string PathIn(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Binary mode keeps CR LF and padding bytes exactly as encoded. A failed open or write throws, so
// a test stops instead of going on without the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("PacketBuilder cannot write " + path);
}

}  // namespace

PacketBuilder::PacketBuilder(char letter)
    : letter_(letter), opening_({"Test packet"}), summary_preface_(kDefaultSummaryPreface) {
  user_.name = "JOHN SMITH";
  user_.system_type = "MAXI";
  user_.zone = 2;
  user_.net = 250;
  user_.node = 107;
}

PacketBuilder& PacketBuilder::User(const std::string& name) {
  user_.name = name;
  return *this;
}

PacketBuilder& PacketBuilder::Alias(const std::string& alias) {
  user_.alias = alias;
  user_.has_alias = true;
  return *this;
}

PacketBuilder& PacketBuilder::Board(uint16_t zone, uint16_t net, uint16_t node) {
  user_.zone = zone;
  user_.net = net;
  user_.node = node;
  return *this;
}

PacketBuilder& PacketBuilder::Point(uint16_t point, uint16_t point_net) {
  user_.point = point;
  user_.point_net = point_net;
  return *this;
}

PacketBuilder& PacketBuilder::SystemType(const std::string& code) {
  user_.system_type = code;
  return *this;
}

PacketBuilder& PacketBuilder::BbsId(const std::string& id) {
  user_.bbs_id = id;
  user_.has_bbs_id = true;
  return *this;
}

PacketBuilder& PacketBuilder::Origin(const std::string& text) {
  origin_ = text;
  has_origin_ = true;
  return *this;
}

// Replaces the whole user record, so an alias, address or point stated earlier is lost. A Board()
// call after this one overwrites the address words that now carry the identifier.
PacketBuilder& PacketBuilder::ConverterUser(const std::string& name, const std::string& bbs_id) {
  user_ = UserFileFields();
  user_.name = name;
  user_.system_type = "cQWK";
  PutBbsIdInAddressWords(bbs_id, user_);
  user_.bbs_id = bbs_id;
  user_.has_bbs_id = true;
  // An origin stated earlier is dropped too, which makes the origin sum 0.
  has_origin_ = false;
  return *this;
}

PacketBuilder& PacketBuilder::Area(uint16_t number, const std::string& name,
                                   const std::string& tag) {
  areas_[number] = AreaListEntry{name, tag};
  return *this;
}

PacketBuilder& PacketBuilder::Access(uint16_t number, uint8_t access, uint16_t zone,
                                     uint16_t net, uint16_t node) {
  AccessRecord record;
  record.access = access;
  record.zone = zone;
  record.net = net;
  record.node = node;
  access_[number] = record;
  return *this;
}

PacketBuilder& PacketBuilder::Opening(const std::vector<std::string>& lines) {
  opening_ = lines;
  return *this;
}

PacketBuilder& PacketBuilder::SummaryPreface(const std::vector<std::string>& lines) {
  summary_preface_ = lines;
  return *this;
}

PacketBuilder& PacketBuilder::IndexBlocks(bool on) {
  index_blocks_ = on;
  return *this;
}

PacketMessage& PacketBuilder::Message(uint16_t number, uint16_t area) {
  // A deque keeps earlier elements in place when one is added at the end; with a vector, growth
  // would invalidate references already handed to the test.
  messages_.emplace_back();
  PacketMessage& message = messages_.back();
  message.header.number = number;
  message.header.area_number = area;
  message.header.date_text = "15 Jun 93 21:04:00  ";
  return message;
}

PacketBuilder& PacketBuilder::Override(PacketFile file, const std::string& bytes) {
  overrides_[file] = bytes;
  return *this;
}

PacketBuilder& PacketBuilder::Truncate(PacketFile file, size_t length) {
  truncations_[file] = length;
  return *this;
}

PacketBuilder& PacketBuilder::Omit(PacketFile file) {
  omitted_[file] = true;
  return *this;
}

std::string PacketBuilder::FileName(PacketFile file) const {
  std::string letter(1, letter_);
  switch (file) {
    case PacketFile::kAreas: return "AREAS" + letter + ".KOB";
    case PacketFile::kBatch: return "BAT" + letter + "MAIL.KOB";
    case PacketFile::kIndex: return "MAIL" + letter + "IDX.KOB";
    case PacketFile::kUser: return "USER" + letter + ".KOB";
    case PacketFile::kAccess: return "ACCESS" + letter + ".KOB";
    case PacketFile::kSummary: return "SUMMARY" + letter + ".KOB";
    case PacketFile::kOrigin: return "XORIGIN.KOB";
  }
  return "";
}

// The sum is taken over the origin text with its CR LF, from Encoded() rather than Bytes(), so
// overriding or cutting the origin file leaves it unchanged. Without an origin it is 0.
UserFileFields PacketBuilder::UserFields() const {
  UserFileFields fields = user_;
  fields.origin_sum = has_origin_ ? OriginSum(Encoded(PacketFile::kOrigin)) : 0;
  return fields;
}

std::string PacketBuilder::MessageAreaName(const PacketMessage& message) const {
  if (message.has_area_name) return message.area_name;
  auto area = areas_.find(message.header.area_number);
  return area == areas_.end() ? "" : area->second.name;
}

// The batch text; `offsets` receives each message's first header byte.
std::string PacketBuilder::EncodeBatch(std::vector<uint32_t>* offsets) const {
  std::string batch = Lines(opening_) + kSeparatorLine + "\r\n";
  for (const PacketMessage& message : messages_) {
    // Taken before the header is appended, so the size so far is the header's position. With the
    // default opening the first offset is 13 bytes for "Test packet" and its CR LF, plus the
    // separator line and its 2.
    if (offsets) offsets->push_back(static_cast<uint32_t>(batch.size()));
    if (message.has_raw_header) {
      batch += Lines(message.raw_header);
    } else {
      // The name is resolved on a copy at encoding time, so Area() may be called after Message().
      BatchHeader header = message.header;
      header.area_name = MessageAreaName(message);
      batch += FormatBatchHeader(header);
    }
    batch += "\r\n" + Lines(message.body);
    if (message.separator) batch += std::string(kSeparatorLine) + "\r\n";
  }
  return batch;
}

std::string PacketBuilder::Encoded(PacketFile file) const {
  switch (file) {
    case PacketFile::kAreas: {
      std::vector<AreaListEntry> entries;
      // Sized to the highest number plus one so that position equals area number: areas 0 and 3
      // give four entries, with 1 and 2 left at their defaults.
      if (!areas_.empty()) entries.resize(areas_.rbegin()->first + 1u);
      for (const auto& area : areas_) entries[area.first] = area.second;
      return EncodeAreaList(entries);
    }
    case PacketFile::kBatch:
      return EncodeBatch(nullptr);
    case PacketFile::kIndex: {
      std::vector<uint32_t> offsets;
      // The batch is encoded here only for its offsets, which run parallel to messages_. An
      // overridden or cut batch file does not change them.
      EncodeBatch(&offsets);
      std::vector<MailIndexEntry> entries;
      for (size_t k = 0; k < messages_.size(); ++k) {
        const PacketMessage& message = messages_[k];
        MailIndexEntry entry;
        entry.number = message.header.number;
        entry.area = message.header.area_number;
        entry.to_user = message.to_user ? 1 : 0;
        entry.offset = message.has_index_offset ? message.index_offset : offsets[k];
        entries.push_back(entry);
      }
      if (index_blocks_) return EncodeMailIndexBlocks(entries);
      std::string bytes;
      for (const MailIndexEntry& entry : entries) bytes += EncodeIndexRecord(entry);
      return bytes;
    }
    case PacketFile::kUser:
      return EncodeUserFile(UserFields());
    case PacketFile::kAccess: {
      std::string bytes;
      if (!access_.empty()) {
        // Zero-filled up to the highest area, then each stated record is put at its number times
        // the record size. Access for areas 1 and 3 makes four records, with 0 and 2 all zero.
        bytes.assign((access_.rbegin()->first + 1u) * kAccessRecordSize, '\0');
        for (const auto& record : access_)
          bytes.replace(record.first * kAccessRecordSize, kAccessRecordSize,
                        EncodeAccessRecord(record.second));
      }
      return bytes;
    }
    case PacketFile::kSummary: {
      // Number, sender and subject come from the header fields even when the message has a raw
      // header, so the summary may differ from the batch.
      std::string summary = Lines(summary_preface_);
      for (const PacketMessage& message : messages_)
        summary += FormatSummaryLine(message.header.number, MessageAreaName(message),
                                     message.header.from, message.header.subject);
      return summary;
    }
    case PacketFile::kOrigin:
      return origin_ + "\r\n";
  }
  return "";
}

// The cut applies after an override. A length beyond the end leaves the bytes whole, and Omit()
// has no effect here.
std::string PacketBuilder::Bytes(PacketFile file) const {
  auto override_bytes = overrides_.find(file);
  std::string bytes = override_bytes != overrides_.end() ? override_bytes->second : Encoded(file);
  auto cut = truncations_.find(file);
  if (cut != truncations_.end()) bytes = bytes.substr(0, cut->second);
  return bytes;
}

void PacketBuilder::Write(const std::string& dir) const {
  for (PacketFile file : {PacketFile::kAreas, PacketFile::kBatch, PacketFile::kIndex,
                          PacketFile::kUser, PacketFile::kAccess, PacketFile::kSummary,
                          PacketFile::kOrigin}) {
    // Omit() wins over Override(). The access and origin files appear only when stated or
    // overridden; Truncate() alone does not bring them into being. A skipped file already in the
    // directory is not removed.
    if (omitted_.count(file)) continue;
    bool stated = overrides_.count(file) != 0;
    if (file == PacketFile::kAccess && access_.empty() && !stated) continue;
    if (file == PacketFile::kOrigin && !has_origin_ && !stated) continue;
    WriteBytes(PathIn(dir, FileName(file)), Bytes(file));
  }
}

// Encodes the batch anew, so the answer fits the messages as they are now: changing the opening or
// an earlier body moves it. An index past the last message throws std::out_of_range.
uint32_t PacketBuilder::OffsetOfMessage(size_t k) const {
  std::vector<uint32_t> offsets;
  EncodeBatch(&offsets);
  return offsets.at(k);
}

uint32_t PacketBuilder::OffsetOfNumber(uint16_t number) const {
  // With duplicate numbers the first message stated wins.
  for (size_t k = 0; k < messages_.size(); ++k)
    if (messages_[k].header.number == number) return OffsetOfMessage(k);
  throw std::out_of_range("PacketBuilder has no message " + std::to_string(number));
}

// Message numbers start at 1, so each is lowered by one to index the records; the question and the
// answers must lie in 1 to count. For count 5, question 1 and answers 2 and 4, record 0 gets
// answer_count 2, record 1 next_answer 4 and record 3 previous_answer 2.
std::vector<FullHeaderRecord> AnswerRecords(size_t count, uint16_t question, const std::vector<uint16_t>& answers) {
  std::vector<FullHeaderRecord> records(count);
  records[question - 1u].answer_count = static_cast<uint16_t>(answers.size());
  for (size_t k = 1; k < answers.size(); ++k) {
    records[answers[k - 1] - 1u].next_answer = answers[k];
    records[answers[k] - 1u].previous_answer = answers[k - 1];
  }
  return records;
}
