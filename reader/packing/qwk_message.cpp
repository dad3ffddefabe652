// Writing one reply into the QWK reply file: header block, extended lines,
// text and trailer.
#include "reader/packing/qwk_message.h"

#include <algorithm>

#include "common/name_case.h"
#include "common/qwk_format.h"
#include "common/text_helpers.h"
#include "common/version.h"
#include "reader/composing/addressee.h"
#include "reader/packing/seen_by_line.h"

namespace {

const char kProgramLine = '\x02';
const std::string kQwkProgramMark = std::string("VEMBA QWK ") + kReaderVersion;

// The board's conference of a reply's area: the area number, except for
// the area the converter gave conference 6682 (whose number would end the
// mail index).
uint16_t ConferenceOf(const UserRecord& user, const ReplyRecord& reply) {
  if (user.end_mark_area >= 0 && reply.area == user.end_mark_area) return kIndexEndMark;
  return static_cast<uint16_t>(reply.area);
}

// The header block with its count field still blank.  The stored QWK date
// "MM-DD-YYHH:MM" holds the date and time fields one after the other.
std::string HeaderBlock(const PackingContext& run, const ReplyRecord& reply,
                        const std::string& from) {
  QwkHeaderFields fields;
  const uint16_t area = ConferenceOf(run.user, reply);
  fields.status = (reply.flags & kReplyPrivate) ? '*' : ' ';
  fields.number = UnsignedDecimal(area);
  fields.date = reply.date.substr(0, kQwkDateWidth);
  fields.time = reply.date.substr(std::min(reply.date.size(), kQwkDateWidth), kQwkTimeWidth);
  fields.to = run.qwk_caps ? UpperCaseLetters(reply.to) : reply.to;
  fields.from = from;
  fields.subject = reply.subject;
  // The board's number of the message answered: the board threads the reply.
  // Eight characters at most; a damaged store's larger value gives "0".
  fields.reference = std::to_string(reply.reference <= 99999999u ? reply.reference : 0u);
  fields.conference = area;
  return EncodeQwkHeader(fields);
}

void PutLine(OutputFile& out, QwkBlock& block, const std::string& line) {
  PutText(out, block, line);
  PutByte(out, block, static_cast<uint8_t>(kQwkLineEnd));
}

// A subject or addressee longer than the header's 25 characters goes first
// into the text as an extended-QWK line, so the board shows it whole; `to`
// is the whole addressee.
void PutExtendedLines(OutputFile& out, QwkBlock& block, const PackingContext& run,
                      const ReplyRecord& reply, const std::string& to) {
  if (reply.subject.size() > kQwkNameWidth) PutLine(out, block, "Subject: " + reply.subject);
  if (to.size() > kQwkNameWidth) PutLine(out, block, "To: " + (run.qwk_caps ? UpperCaseLetters(to) : to));
}

void PutTrailer(OutputFile& out, QwkBlock& block, const PackingContext& run,
                const ReplyRecord& reply) {
  if (reply.node >= 1 && reply.node <= 9 && !run.sign[reply.node].empty()) {
    PutLine(out, block, "... " + run.sign[reply.node]);
  }
  if (run.visible) {
    PutLine(out, block, std::string("... ") + kQwkProgramMark);
    PutLine(out, block, "---");
  }
  if (run.qwk_tear) {
    PutLine(out, block, std::string("--- ") + kQwkProgramMark);
  } else {
    PutLine(out, block, "---");
    PutLine(out, block, std::string(" * ") + kQwkProgramMark + " *");
  }
}

}  // namespace

std::string DefuseQwkLine(const std::string& line) {
  if (line.size() <= 2) return line;
  if (line.compare(0, 3, "---") != 0 && line.compare(0, 3, "=-=") != 0) return line;
  std::string result = line;
  result[1] = '+';
  return result;
}

std::string QwkFirstBlock(const std::string& bbs_id) {
  std::string block = bbs_id.substr(0, kQwkBlockSize);
  block.resize(kQwkBlockSize, ' ');
  return block;
}

// Written even when blank (an empty identifier): a board takes the first
// block for block 0 whatever it holds, and would lose the first reply.
void WriteQwkFirstBlock(OutputFile& out, QwkBlock& block, const std::string& bbs_id) {
  ClearBlock(block);
  OutputText(out, QwkFirstBlock(bbs_id));
}

void WriteQwkReply(OutputFile& out, QwkBlock& block, const PackingContext& run,
                   const ReplyRecord& reply, ReplyText& text, const std::string& from) {
  ClearBlock(block);
  const uint64_t header_block = BlocksWritten(out);
  std::string header = HeaderBlock(run, reply, from);
  OutputText(out, header);
  // An addressee longer than the record holds stands whole in the text's
  // first line.
  std::string line, to = reply.to;
  bool more = ReadReplyLine(text, line);
  if (more && IsWholeAddresseeLine(line, to)) more = ReadReplyLine(text, line);
  PutExtendedLines(out, block, run, reply, to);
  for (; more; more = ReadReplyLine(text, line)) {
    if (!line.empty() && line[0] == kProgramLine) line.erase(0, 1);
    PutLine(out, block, DefuseSeenByLine(DefuseQwkLine(line)));
  }
  PutTrailer(out, block, run, reply);
  FlushBlock(out, block);

  // The header is written again in place, now with its block count.
  std::string count = std::to_string(BlocksWritten(out) - header_block);
  header.replace(kQwkBlockCountOffset, count.size(), count);
  OutputRewrite(out, header_block * kQwkBlockSize, header);
}
