// Writing one reply as a packed FidoNet message: fixed fields, header strings,
// control lines and text.
#include "reader/packing/fido_message.h"

#include "common/date_text.h"
#include "common/text_helpers.h"
#include "common/version.h"
#include "platform/clock.h"
#include "reader/composing/addressee.h"
#include "reader/packing/packet_header.h"
#include "reader/packing/seen_by_line.h"
#include "reader/packing/sending_address.h"

namespace {

// The program mark of the PID, tear, tag and via lines.
const std::string kProgramMark = std::string("VEMBA ") + kReaderVersion;

constexpr uint16_t kMessageType = 2;
constexpr uint16_t kAliasFlag = kReplyAlias;
const char kKludge = '\x01';
const char kProgramLine = '\x02';
const char kCr[] = "\r";
const char kCrLf[] = "\r\n";

uint16_t Word(int16_t value) { return static_cast<uint16_t>(value); }

}  // namespace

// "0100", "-0500": the offset from UTC at the message's stored time (the
// present one when the date does not read), hours and minutes, a minus
// sign only west of Greenwich.
std::string TzutcText(const std::string& stored_date) {
  LocalTime t{};
  if (!ReadStoredDate(stored_date, t)) t = PlatformNow();
  const int32_t offset = PlatformUtcOffsetMinutes(t);
  const int32_t size = offset < 0 ? -offset : offset;
  std::string text = offset < 0 ? "-" : "";
  text += static_cast<char>('0' + size / 600 % 10);
  text += static_cast<char>('0' + size / 60 % 10);
  text += static_cast<char>('0' + size % 60 / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

namespace {

void WriteString(OutputFile& out, const std::string& text) {
  OutputText(out, text);
  OutputByte(out, 0);
}

// zone ":" net "/" node, and "." point when asked (also for point 0).
std::string FourD(const FidoAddress& address, bool with_point) {
  std::string text = UnsignedDecimal(address.zone) + ":" + UnsignedDecimal(address.net) + "/" +
                     UnsignedDecimal(address.node);
  if (with_point) text += "." + UnsignedDecimal(address.point);
  return text;
}

std::string SendingAddressWithPoint(const PackingContext& run, const FidoReplyContext& context) {
  FidoAddress address = context.sending;
  address.point = run.user.point;
  return FourD(address, true);
}

void WriteFixedFields(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                      const FidoReplyContext& context) {
  WriteWord(out, kMessageType);
  if (IsNetmailReply(reply)) {
    WriteWord(out, context.sending.node);
    WriteWord(out, Word(reply.node));
    WriteWord(out, context.sending.net);
    WriteWord(out, Word(reply.net));
  } else {
    WriteWord(out, run.user.point);
    WriteWord(out, run.user.node);
    WriteWord(out, run.user.point_net);
    WriteWord(out, run.user.net);
  }
  WriteWord(out, static_cast<uint16_t>(reply.flags & ~kAliasFlag));
  WriteWord(out, 0);  // cost
}

void WriteNetmailControlLines(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                              const FidoReplyContext& context) {
  OutputText(out, std::string(1, kKludge) + "FMPT " + UnsignedDecimal(run.user.point) + kCr);
  if (reply.point != 0) {
    OutputText(out, std::string(1, kKludge) + "TOPT " + UnsignedDecimal(Word(reply.point)) + kCr);
  }
  if (Word(reply.zone) != run.user.zone) {
    FidoAddress to;
    to.zone = Word(reply.zone);
    to.net = Word(reply.net);
    to.node = Word(reply.node);
    OutputText(out, std::string(1, kKludge) + "INTL " + FourD(to, false) + " " +
                        FourD(context.sending, false) + kCr);
  }
}

void WriteIdentityLines(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                        const FidoReplyContext& context) {
  OutputText(out, std::string(1, kKludge) + "MSGID: " + SendingAddressWithPoint(run, context) + " " +
                      reply.serial + kCr);
  if (run.use_pid || IsNetmailReply(reply)) {
    OutputText(out, std::string(1, kKludge) + "PID: " + kProgramMark + kCr);
  }
  // The text's character set, so that boards and tossers convert its 8-bit
  // characters right; without 8BIT the text is 7-bit and needs none.
  if (run.eight_bit) OutputText(out, std::string(1, kKludge) + "CHRS: CP437 2" + kCr);
  OutputText(out, std::string(1, kKludge) + "TZUTC: " + TzutcText(reply.date) + kCr);
}

// Writes the lines of the reply text, with SOFTCR joining lines that end in
// a blank into one paragraph.  Kludge lines are never joined: a kludge
// glued to a paragraph would be lost as a control line.
void WriteTextLines(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                    ReplyText& text) {
  bool echo = !IsNetmailReply(reply);
  bool pending_break = false;
  std::string line;
  std::string whole_to;
  while (ReadReplyLine(text, line)) {
    // A FidoNet addressee is never longer than the record holds; a line of
    // a whole one is no text either way.
    if (IsWholeAddresseeLine(line, whole_to)) continue;
    if (!line.empty() && line[0] == kProgramLine) line.erase(0, 1);
    if (echo) line = DefuseEchoLine(line);
    line = DefuseSeenByLine(line);
    if (!run.soft_cr) {
      OutputText(out, line + kCr);
      continue;
    }
    bool kludge = !line.empty() && line[0] == kKludge;
    if (pending_break && (line.empty() || line[0] == ' ' || kludge)) {
      OutputText(out, kCr);
      pending_break = false;
    }
    if (!line.empty() && line.back() == ' ' && !kludge) {
      OutputText(out, line);
      pending_break = true;
    } else {
      OutputText(out, line + kCr);
      pending_break = false;
    }
  }
  if (pending_break) OutputText(out, kCr);
}

void WriteNetmailTrailer(OutputFile& out, const PackingContext& run,
                         const FidoReplyContext& context) {
  OutputText(out, kCrLf);
  OutputText(out, std::string(1, kKludge) + "via " + kProgramMark + " on Point " +
                      SendingAddressWithPoint(run, context) + kCrLf);
}

std::string SignatureLine(const PackingContext& run, int16_t number) {
  if (number < 1 || number > 9) return "";
  return run.sign[number];
}

void WriteEchoTrailer(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                      const FidoReplyContext& context) {
  bool no_origin = (context.access & kAccessNoOrigin) != 0;
  bool tag_line = run.use_tag && no_origin;
  if (reply.node != 0) {
    std::string signature = SignatureLine(run, reply.node);
    // An empty signature line leaves a lone line feed, as it always has.
    OutputText(out, signature.empty() ? std::string("\n") : "... " + signature + kCrLf);
  }
  if (run.visible) OutputText(out, std::string("... ") + kProgramMark + kCrLf);
  if (tag_line) {
    OutputText(out, std::string(" * ") + kProgramMark + " *" + kCrLf);
  } else if (run.use_pid || run.visible) {
    OutputText(out, std::string("---") + kCrLf);
  } else {
    OutputText(out, std::string("--- ") + kProgramMark + kCrLf);
  }
  if (!no_origin) {
    const std::string& origin =
        (context.access & kAccessOwnOrigin) != 0 ? run.own_origin : run.origin_line;
    OutputText(out, OriginLineWithSuffix(origin, context.origin_suffix) + kCrLf);
  }
  if (!tag_line) {
    OutputText(out, "SEEN-BY: " + UnsignedDecimal(context.sending.net) + "/" +
                        UnsignedDecimal(context.sending.node) + kCrLf);
    OutputText(out, std::string(1, kKludge) + "PATH: " + UnsignedDecimal(run.user.point_net) + "/" +
                        UnsignedDecimal(run.user.point) + kCrLf);
  }
}

}  // namespace

bool IsNetmailReply(const ReplyRecord& reply) { return reply.zone != -1; }

bool SentUnderAlias(const UserRecord& user, const ReplyRecord& reply) {
  // A reply stored under an alias the user no longer has keeps the name
  // rather than leaving the from field empty.
  return (reply.flags & kAliasFlag) != 0 && !user.alias.empty();
}

std::string FidoFromName(const UserRecord& user, const ReplyRecord& reply) {
  return SentUnderAlias(user, reply) ? user.alias : user.name;
}

std::string DefuseEchoLine(const std::string& line) {
  if (line.size() <= 2) return line;
  std::string result = line;
  bool tear = line.compare(0, 3, "---") == 0 && (line.size() == 3 || line[3] != '-');
  if (tear || line.compare(0, 3, "=-=") == 0) {
    result[1] = '+';
  } else if (line.compare(0, 10, " * Origin:") == 0) {
    result[1] = '!';
  }
  return result;
}

void WriteFidoMessage(OutputFile& out, const PackingContext& run, const ReplyRecord& reply,
                      ReplyText& text, const FidoReplyContext& context) {
  WriteFixedFields(out, run, reply, context);
  WriteString(out, reply.date);
  WriteString(out, reply.to);
  WriteString(out, FidoFromName(run.user, reply));
  WriteString(out, reply.subject);
  if (IsNetmailReply(reply)) {
    WriteNetmailControlLines(out, run, reply, context);
  } else {
    OutputText(out, "AREA:" + reply.destination + kCr);
  }
  WriteIdentityLines(out, run, reply, context);
  WriteTextLines(out, run, reply, text);
  if (IsNetmailReply(reply)) {
    WriteNetmailTrailer(out, run, context);
  } else {
    WriteEchoTrailer(out, run, reply, context);
  }
  OutputByte(out, 0);
}
