// Replying to the message on screen: the prepared message gets the header
// filled in, a REPLY kludge for the answered MSGID, and when the user wishes
// the text quoted under a quote header; then the editor runs.
#include "reader/composing/reply_quote.h"

#include "common/fido_address.h"
#include "common/name_case.h"
#include "reader/area_table.h"
#include "reader/composing/addressee.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/batch_message.h"
#include "reader/board_numbers.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/message_entry.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/target_area.h"
#include "reader/console.h"

namespace {

// Longest line built here. ReadTextLine keeps no more than 255 characters of a line either, so a
// longer one would lose its end at the import.
constexpr size_t kLineMax = 255;
constexpr size_t kAreaNameMax = 36;
constexpr size_t kDateMax = 36;

// Tear, origin, SEEN-BY and quote-header lines of the answered message.
bool IsTearOrOrigin(const std::string& line) {
  static const char* const kStarts[] = {"--- ", "... ", " * ", "In a message ",
                                        "In a Matrix message ", "SEEN-BY:"};
  // The bare "---" needs its own test, because the table's "--- " asks for a blank after the
  // dashes.
  if (line == "---") return true;
  for (const char* start : kStarts) {
    if (StartsWith(line, start)) return true;
  }
  return false;
}

// Kept with G, but made harmless: "---" becomes "-+-", " * Origin:" becomes
// " + Origin:", "SEEN-BY:" becomes "$EEN-BY:".
void Defuse(std::string& line) {
  // Lines starting with "... " or "In a " match neither case and stay as they are.
  if ((line[0] == '-' || line[0] == ' ') && line.size() > 1) {
    line[1] = '+';
  } else if (line[0] == 'S') {
    line[0] = '$';
  }
}

// Stops before the last character, so a text of blanks alone gives one blank and never an empty
// string.
std::string StripLeadingBlanks(const std::string& text) {
  size_t start = 0;
  while (start + 1 < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// The quote prefix of a quoted line: up to the last "> " or " >" that
// starts at one of positions 1 to 19; else the first character.
std::string QuotePrefix(const std::string& quoted) {
  // Runs from index 18 down to 0, so the match nearest the text wins and nested quote marks stay
  // together: " >AB> text" gives " >AB> ".
  for (size_t i = 19; i-- > 0;) {
    if (i + 1 >= quoted.size()) continue;
    if ((quoted[i] == '>' && quoted[i + 1] == ' ') || (quoted[i] == ' ' && quoted[i + 1] == '>')) {
      return quoted.substr(0, i + 2);
    }
  }
  return quoted.substr(0, 1);
}

// A quoted line at or over the width: broken at the last blank among
// positions 10 to 44 (the blank removed), else at position 40; the second
// part carries the quote prefix.
std::vector<std::string> SplitQuoted(const std::string& quoted) {
  // The line must not be empty, or size() - 1 would wrap around; QuoteLine passes only lines that
  // already carry a prefix. The loop ends at index 9, so the unsigned counter cannot wrap either.
  size_t blank = std::string::npos;
  for (size_t i = std::min<size_t>(43, quoted.size() - 1); i >= 9; --i) {
    if (quoted[i] == ' ') {
      blank = i;
      break;
    }
  }
  std::string first, rest;
  if (blank != std::string::npos) {
    first = quoted.substr(0, blank);
    rest = quoted.substr(blank + 1);
  } else {
    first = quoted.substr(0, 39);
    rest = quoted.size() > 39 ? quoted.substr(39) : std::string();
  }
  // The second part is not split again and may stay wider than the layout: with the blank at index
  // 43, a line of 200 characters leaves 156 plus the prefix.
  return {first, (QuotePrefix(quoted) + rest).substr(0, kLineMax)};
}

bool IsNetmailReply(const MailIndexEntry& entry, bool qwk) {
  return AreaName(static_cast<int16_t>(entry.area)) == "NETMAIL" && !qwk;
}

// The date of the answered message without its seconds.
std::string DateWithoutSeconds(const std::string& date) {
  // Drops the last three characters, so a time of 10:15:42 becomes 10:15; a date shorter than
  // three gives an empty string.
  return (date.size() >= 3 ? date.substr(0, date.size() - 3) : std::string()).substr(0, kDateMax);
}

// One REPLY kludge line for every MSGID kludge at the start of the text.
void WriteReplyKludges(BatchCursor cursor, DosFile& file) {
  // The cursor is passed by value, so stepping over the kludges does not move the caller's copy,
  // which WriteQuote is given next.
  SkipLineEnds(cursor);
  unsigned char byte = 0;
  std::string line;
  while (PeekBatch(cursor, byte) && byte == 0x01) {
    ReadBodyLineToLf(cursor, line);
    if (line.compare(1, 6, "MSGID:") == 0) {
      WritePreparedLine(file, "\x01REPLY:" + TextFrom(line, 7));
    }
  }
}

std::string QuoteHeaderLine(const ComposingContext& run, bool netmail,
                            const AnsweredHeader& answered, const std::string& date,
                            const std::string& subject) {
  // The INTRO template serves area replies only; netmail gets one of two fixed sentences,
  // depending on whether the answered message was addressed to the user.
  if (!netmail) return ExpandQuoteHeader(run.intro, answered.to, answered.from, date, subject);
  std::string user = run.user.name;
  CapitalizeName(user);
  if (SameNameIgnoringCase(answered.to, user)) return "\x02In a Matrix message of <" + date + "> you wrote:";
  return "\x02In a Matrix message to " + answered.to + " <" + date + "> " + answered.from +
         " wrote:";
}

void WriteQuote(BatchCursor cursor, DosFile& file, const std::string& initials,
                bool everything, const QuoteLayout& layout) {
  SkipLineEnds(cursor);
  std::string line;
  while (ReadBodyLine(cursor, line) && !IsEndLine(line)) {
    // A dropped line gives an empty list and writes nothing, while a blank body line gives one
    // empty string and so keeps its place.
    for (const std::string& quoted : QuoteLine(line, initials, everything, layout)) {
      WritePreparedLine(file, quoted);
    }
  }
  WritePreparedLine(file, "");
}

}  // namespace

std::string ExpandQuoteHeader(const std::string& intro, const std::string& to,
                              const std::string& from, const std::string& date,
                              const std::string& subject) {
  std::string first_name, second_name;
  size_t words = 0;
  // Each word after the first overwrites second_name, so the last one stays: "Anna Maria Holt"
  // gives "Anna" and "Holt".
  for (size_t i = 0; i < from.size();) {
    while (i < from.size() && from[i] == ' ') ++i;
    size_t end = from.find(' ', i);
    if (end == std::string::npos) end = from.size();
    if (end > i) {
      (words == 0 ? first_name : second_name) = from.substr(i, end - i);
      ++words;
    }
    i = end;
  }
  if (words < 2) second_name.clear();

  std::string result = "\x02";
  // Only the template is scanned for codes, so a "$" inside a name or subject is copied as it
  // stands. With the date "12 Mar 95" and the sender "Ann Lee", "$d $2: $$5" gives 02h and "12 Mar
  // 95 Lee: $5".
  for (size_t i = 0; i < intro.size(); ++i) {
    if (intro[i] != '$') {
      result += intro[i];
      continue;
    }
    // A "$" at the very end of the template is dropped, as is an unknown code together with its
    // "$".
    if (++i == intro.size()) break;
    switch (UpperLetter(static_cast<unsigned char>(intro[i]))) {
      case 'T': result += to; break;
      case 'F': result += from; break;
      case 'D': result += date; break;
      case 'S': result += subject; break;
      case '1': result += first_name; break;
      case '2': result += second_name; break;
      // The new line gets its own 02h, so that it too is marked as a header line.
      case '/': result += "\r\n\x02"; break;
      case '$': result += '$'; break;
      default: break;
    }
  }
  return result.substr(0, kLineMax);
}

// "John Smith" gives "JS" and "Sysop" gives "Sy". The second letter follows the first blank, so
// "Anna Maria Holt" gives "AM", although $2 would name Holt.
std::string QuoteInitials(const std::string& from) {
  size_t blank = from.find(' ');
  if (blank == std::string::npos) return from.substr(0, 2);
  std::string initials = from.substr(0, 1);
  if (blank + 1 < from.size()) initials += from[blank + 1];
  return initials;
}

std::string ReplySubject(const std::string& answered) {
  const bool has_re = answered.size() >= 3 && UpperLetter(static_cast<unsigned char>(answered[0])) == 'R' &&
                      UpperLetter(static_cast<unsigned char>(answered[1])) == 'E' && answered[2] == ':';
  // The cut comes after the prefix: a subject of 70 characters grows to 74 and loses its last two.
  return (has_re ? answered : "Re: " + answered).substr(0, kReplySubjectMax);
}

QuoteLayout QuoteLayoutFor(const ComposingContext& run) {
  QuoteLayout layout;
  const size_t width = run.user.qwk ? 64 : 80;
  // Values below 32 count as 79: 20 gives a width of 79, or 64 in QWK mode, while 40 gives 40 in
  // both and 100 gives 80 or 64.
  const size_t max_quote = run.max_quote < 32 ? 79 : run.max_quote;
  layout.width = max_quote < width ? max_quote : width;
  layout.keep_leading_blanks = run.no_strip;
  return layout;
}

std::vector<std::string> QuoteLine(const std::string& body_line, const std::string& initials,
                                   bool everything, const QuoteLayout& layout) {
  std::string line = body_line;
  // Must come before the 01h test below, which would otherwise drop the kludge that G asks to
  // keep.
  if (everything && !line.empty() && line[0] == '\x01') line[0] = '@';
  if (IsTearOrOrigin(line)) {
    if (!everything) return {};
    Defuse(line);
  }
  line = TrimKeepingOne(line);
  if (!line.empty() && line[0] == '\x01') return {};
  if (line.empty() || line == " ") return {""};

  std::string quoted;
  // Text that is already quoted gets one more ">" and no new initials: " > text" becomes " >>
  // text", and "AB> text" becomes " >AB> text".
  if (StartsWith(line, " >")) {
    quoted = " >" + line.substr(1);
  } else if (line.find('>') < 4) {
    quoted = " >" + line;
  } else {
    quoted = " " + initials + "> " + (layout.keep_leading_blanks ? line : StripLeadingBlanks(line));
  }
  quoted = quoted.substr(0, kLineMax);
  // The width itself is already too long: at 79, a line of 78 characters stays whole and one of 79
  // is split.
  if (quoted.size() < layout.width) return {quoted};
  return SplitQuoted(quoted);
}

void ReplyToMessage(const ComposingContext& run, const MailIndexEntry& entry) {
  const bool netmail = IsNetmailReply(entry, run.user.qwk);
  NewLine();
  const unsigned char key = AskKey("Quote original message? (Y/G/N) ");
  // Leaves before CreatePreparedMessage, so an earlier prepared message is not replaced. Any key
  // other than Esc, Y and G replies without a quote.
  if (key == kEscKey) return;  // Esc cancels the reply
  const bool everything = key == 'G' || key == 'g';
  const bool quote = everything || key == 'Y' || key == 'y';

  BatchCursor cursor = CursorAt(entry);
  AnsweredHeader answered = ReadAnsweredHeader(cursor);
  const std::string date = DateWithoutSeconds(answered.date);
  const BodyStart start = ScanBodyStart(run.drive, entry, cursor, answered, run.user.qwk);
  // A message without a sender gives no addressee: the user names one.
  std::string to = answered.from;
  const size_t limit = netmail ? kFidoAddresseeMax : AddresseeLimit(run.user.qwk);
  if (to.find_first_not_of(' ') == std::string::npos && !AskMessageAddressee("To: ", limit, to)) {
    SayCancelled();
    return;
  }

  DosFile file;
  CreatePreparedMessage(run, file);
  // Taken from the answered sender, not from an addressee the user typed, since the initials mark
  // who wrote the quoted text.
  const std::string initials = QuoteInitials(answered.from);
  WritePreparedLine(file, "To: " + to);
  // A subject found at the start of the body takes precedence over the one in the header.
  const std::string subject = start.has_subject ? start.subject : answered.subject;
  std::string third;
  if (netmail) {
    const std::string address = start.has_address ? start.address : "** ERROR **";
    FidoAddress parsed;
    // The parsed form serves only as a check; the "At:" line carries the address as text. On
    // failure neither the editor nor the import runs, and the file is closed with just its "To:"
    // line.
    if (!ParseFidoAddress(address, run.user.zone, parsed)) {
      WriteLine("Bad netmail address");
      Delay(1000);
      ClosePreparedMessage(file);
      return;
    }
    third = "At: " + address;
  } else {
    third = "Area: " + AreaLineText(static_cast<int16_t>(entry.area)).substr(0, kAreaNameMax);
  }
  WritePreparedLine(file, "Subject: " + ReplySubject(subject));
  WritePreparedLine(file, third);
  WritePreparedLine(file, "");
  WriteReplyKludges(cursor, file);
  if (quote) {
    WritePreparedLine(file, QuoteHeaderLine(run, netmail, answered, date, subject));
    WritePreparedLine(file, "");
    WriteQuote(cursor, file, initials, everything, QuoteLayoutFor(run));
  }
  // Closed before the editor starts, because the editor and the import work on the file by its
  // name.
  ClosePreparedMessage(file);
  // In QWK mode the board's number of the answered message goes along as the reply's reference; 0
  // means none.
  EditAndImport(run, run.user.qwk ? BoardNumberOf(run.drive, entry.number) : 0);
}
