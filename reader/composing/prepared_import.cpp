// Reading the edited prepared message back: the header is checked, the text
// copied into a new reply text file and counted, the questions the area
// leaves open are asked, and the reply record is appended to the store.
#include "reader/composing/prepared_import.h"

#include "common/fido_address.h"
#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/program_exit.h"
#include "reader/area_table.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/message_serial.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/target_area.h"
#include "reader/composing/text_line.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading_state.h"

namespace {

constexpr size_t kAddressMax = 36;
constexpr size_t kLongLine = 80;
constexpr uint16_t kNoticePause = 1000;
constexpr int16_t kNetmailRecordArea = 255;
// The text is copied here and gets its reply text name only when the
// record is about to be stored: a run stopped while the questions are
// asked leaves no reply text without its record.
constexpr const char* kTextTemporary = "REPLYTXT.$$$";

struct ImportHeader {
  bool well_formed = true;
  std::string problem;  // the first fault found, when not well formed
  bool netmail = false;
  std::string to;
  std::string subject;
  int16_t area = -1;  // the message's area; for netmail the netmail area
  FidoAddress address;
};

struct TextCounts {
  uint32_t text = 0;
  uint32_t quote = 0;
};

// Marks the header not well formed; the first fault is the one named.
void Malformed(ImportHeader& header, const std::string& problem) {
  if (header.well_formed) header.problem = problem;
  header.well_formed = false;
}

// Echoes a header line, with "*" in front when it lacks its label.
void EchoHeaderLine(const std::string& line, bool labelled, ImportHeader& header) {
  if (!labelled) {
    WriteText("*");
    Malformed(header, "Error in message format");
  }
  WriteLine(line);
}

void CheckNetmailAddress(const std::string& line, ImportHeader& header) {
  header.area = FindArea("NETMAIL");
  if (!ParseFidoAddress(TextFrom(line, 4, kAddressMax), g_user.zone, header.address)) {
    WriteLine("Bad address");
    Malformed(header, "Bad address");
  }
}

void CheckArea(const std::string& line, ImportHeader& header) {
  header.area = FindArea(line.substr(6));
  if (header.area < 0) {
    WriteLine("Unknown area");
    Malformed(header, "Unknown area");
    return;
  }
  WriteLine("AREA:" + AreaTag(header.area));
  if ((AreaAccess(header.area) & (kAccessPrivate | kAccessPublic)) == 0) {
    WriteLine("Read only area");
    Malformed(header, "Read only area");
  }
}

// The three header lines: addressee, subject and destination.
ImportHeader ReadHeader(DosFile& file) {
  ImportHeader header;
  std::string line;
  ReadTextLine(file, line, g_settings.eight_bit);
  EchoHeaderLine(line, StartsWith(line, "To: "), header);
  header.to = TextFrom(line, 4, kReplyToMax);
  ReadTextLine(file, line, g_settings.eight_bit);
  EchoHeaderLine(line, StartsWith(line, "Subject: "), header);
  header.subject = TextFrom(line, 9, kReplySubjectMax);
  ReadTextLine(file, line, g_settings.eight_bit);
  header.netmail = StartsWith(line, "At: ");
  EchoHeaderLine(line, header.netmail || StartsWith(line, "Area: "), header);
  if (header.well_formed) {
    if (header.netmail) {
      CheckNetmailAddress(line, header);
    } else {
      CheckArea(line, header);
    }
  }
  NewLine();
  if (header.netmail && !g_netmail_present) {
    WriteLine("You do not have netmail priviledges.");
    Malformed(header, "You do not have netmail priviledges.");
  }
  return header;
}

void Junk(const std::string& first_line, const std::string& second_line = "") {
  WriteLine(first_line);
  if (!second_line.empty()) WriteLine(second_line);
  Delay(kNoticePause);
}

// A write failure on the reply text file ends the run; the unfinished file
// is removed so that no reply without its record is left behind.
void WriteTextLine(DosFile& out, const std::string& path, const std::string& line) {
  std::string bytes = line + "\r\n";
  int error = DosWrite(out, bytes.data(), bytes.size());
  if (error == 0) return;
  DosClose(out);
  DosDelete(path);
  RunTimeError(error, path);
}

bool CountsAsText(const std::string& line) {
  if (line.empty()) return true;
  if (line[0] == '\x01' || line[0] == '\x02') return false;
  return !StartsWith(line, "In a message ") && !StartsWith(line, "In a Matrix ");
}

bool IsQuoteLine(const std::string& line) {
  size_t first = line.find('>');
  return first != std::string::npos && first < 10;
}

// A line of 80 characters or more is broken after the last blank among its
// characters 2 to 40, when there is one.
void WriteLongLine(DosFile& out, const std::string& path, const std::string& line) {
  size_t blank = line.find_last_of(' ', 39);
  if (blank == std::string::npos || blank == 0) {
    WriteTextLine(out, path, line);
    return;
  }
  WriteTextLine(out, path, line.substr(0, blank + 1));
  WriteTextLine(out, path, line.substr(blank + 1));
}

// Copies the text from its first non-empty line on, counting text and quotes.
TextCounts CopyText(DosFile& in, DosFile& out, const std::string& path) {
  TextCounts counts;
  bool started = false;
  std::string line;
  while (ReadTextLine(in, line, g_settings.eight_bit)) {
    if (!line.empty()) started = true;
    if (line.size() >= kLongLine) {
      counts.text += static_cast<uint32_t>(line.size());
      WriteLongLine(out, path, line);
    } else if (started) {
      WriteTextLine(out, path, line);
      if (CountsAsText(line)) counts.text += static_cast<uint32_t>(line.size());
      // Only text can be a quote: a line the program made (02h) or a
      // kludge with a ">" early on would raise the share above 100%.
      if (CountsAsText(line) && IsQuoteLine(line)) counts.quote += static_cast<uint32_t>(line.size());
    }
  }
  return counts;
}

// Characters the message could not keep, each kind in one line: 8-bit
// characters dropped without 8BIT, and characters with no CP 437 form.
void ReportLosses(const TextLineLosses& losses) {
  auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); };
  if (losses.dropped > 0)
    WriteLine(count(losses.dropped) + " left out: 8BIT in DEFAULTS.VMB keeps accented letters");
  if (losses.replaced > 0) WriteLine(count(losses.replaced) + " with no CP 437 form stored as \"?\"");
}

// The quote share in per cent, rounded, right-aligned in 3 characters.
std::string QuoteShareText(const TextCounts& counts) {
  uint64_t share = (static_cast<uint64_t>(counts.quote) * 200 + counts.text) /
                   (2 * static_cast<uint64_t>(counts.text));
  std::string text = std::to_string(share);
  while (text.size() < 3) text.insert(text.begin(), ' ');
  return text;
}

// The signature lines on offer and the user's choice (0 for none).
int16_t ChooseSignature() {
  NewLine();
  int listed = 0;
  for (int i = 1; i <= 9 && !g_settings.sign[i].empty(); ++i) {
    WriteLine(std::to_string(i) + ".. " + g_settings.sign[i]);
    listed = i;
  }
  NewLine();
  if (listed == 0) return 0;
  unsigned char key = AskKey("Choose signature line [1-" + std::to_string(listed) +
                             "] or none [0] : ");
  return (key >= '1' && key <= '9') ? static_cast<int16_t>(key - '0') : 0;
}

// The flags word from the questions the area's access byte leaves open;
// `signature` is set for area messages.
uint16_t AskFlags(const ImportHeader& header, int16_t& signature) {
  const uint8_t access = AreaAccess(header.area);
  uint16_t flags = 0;
  const bool both = (access & (kAccessPrivate | kAccessPublic)) ==
                    (kAccessPrivate | kAccessPublic);
  if (header.netmail || both) {
    if (AskYesNo("Is this message private? ")) flags |= kReplyPrivate;
  } else if (access & kAccessPrivate) {
    flags |= kReplyPrivate;
  }
  signature = 0;
  if (header.netmail) {
    flags |= kReplyNetmail;
    if ((access & kAccessAliasOrCrash) && AskYesNo("Set crash flag? ")) flags |= kReplyCrash;
    return flags;
  }
  if (access & kAccessAliasRequired) {
    flags |= kReplyAlias;
  } else if ((access & kAccessAliasOrCrash) && !g_user.alias.empty() &&
             AskYesNo("Use your alias? ")) {
    flags |= kReplyAlias;
  }
  signature = ChooseSignature();
  return flags;
}

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The date of the stored message: "05 Mar 96  14:07:09", or in QWK mode
// "03-05-9614:07".
std::string StoredDateText() {
  const ClockSnapshot& c = g_clock;
  const std::string year = TwoDigits(c.year % 100);
  if (g_user.qwk) {
    return TwoDigits(c.month) + "-" + TwoDigits(c.day) + "-" + year + TwoDigits(c.hour) + ":" +
           TwoDigits(c.minute);
  }
  const std::string month = (c.month >= 1 && c.month <= 12) ? kMonthNames[c.month - 1] : "???";
  return TwoDigits(c.day) + " " + month + " " + year + "  " + TwoDigits(c.hour) + ":" +
         TwoDigits(c.minute) + ":" + TwoDigits(c.second);
}

void FillRecord(const ImportHeader& header, uint16_t flags, int16_t signature, uint32_t reference) {
  TakeClockSnapshot();
  std::string to = header.to;
  CapitalizeName(to);
  g_reply.to = to;
  g_reply.subject = header.subject;
  g_reply.date = StoredDateText();
  g_reply.flags = flags;
  if (header.netmail) {
    g_reply.destination = NormalAddressText(header.address, g_user.zone).substr(0, kReplyDestinationMax);
    g_reply.zone = static_cast<int16_t>(header.address.zone);
    g_reply.net = static_cast<int16_t>(header.address.net);
    g_reply.node = static_cast<int16_t>(header.address.node);
    g_reply.point = static_cast<int16_t>(header.address.point);
    g_reply.area = kNetmailRecordArea;
  } else {
    g_reply.destination = AreaTag(header.area).substr(0, kReplyDestinationMax);
    g_reply.zone = -1;
    g_reply.net = 0;
    g_reply.node = signature;
    g_reply.point = header.area;
    g_reply.area = header.area;
    if (g_user.qwk) g_reply.reference = reference;
  }
  g_reply.serial = UniqueMessageSerial();
}

// The import itself; false when there was no prepared message to read.
// `outcome` says whether a reply was stored, and when not, why.
bool ImportOnce(ImportOutcome& outcome, uint32_t reference) {
  NewLine();
  WriteLine("Reading prepared message...");
  PreparedTextLosses() = TextLineLosses();
  NewLine();
  DosFile in;
  const int open_error = DosOpenRead(PreparedMessagePath(), in);
  if (open_error != 0) {
    // Gone (the editor removed it): nothing to import.  There but not
    // readable: the run ends with the pending mark kept, so the next start
    // imports it rather than losing the edited text.
    if (DosFileExists(PreparedMessagePath())) RunTimeError(open_error, PreparedMessagePath());
    outcome.refusal = "The prepared message is gone";
    return false;
  }

  const ImportHeader header = ReadHeader(in);
  if (!header.well_formed) {
    MustClose(in);
    Junk("Error in message format", "Junking message");
    outcome.refusal = header.problem;
    return true;
  }
  if (g_user.alias.empty() && (AreaAccess(header.area) & kAccessAliasRequired)) {
    MustClose(in);
    Junk("You must have an alias to post in this area.", "Junking message");
    outcome.refusal = "You must have an alias to post in this area.";
    return true;
  }

  const std::string stem = NewReplyTextName();
  if (stem.empty()) {
    MustClose(in);
    Junk("Too many replies stored. Pack them first.");
    outcome.refusal = "Too many replies stored. Pack them first.";
    return true;
  }
  g_reply = ReplyRecord();
  g_reply.text_stem = stem;
  DosFile out;
  MustCreate(kTextTemporary, out, true);
  const TextCounts counts = CopyText(in, out, kTextTemporary);
  MustClose(in);
  MustClose(out);
  ReportLosses(PreparedTextLosses());

  if (counts.text == 0) {
    MustDelete(kTextTemporary);
    Junk("No text in message... junking");
    outcome.refusal = "No text in message";
    return true;
  }
  WriteLine(QuoteShareText(counts) + "% Quotes in message");
  if (counts.quote == counts.text) {
    MustDelete(kTextTemporary);
    Junk("Message all quote... junking");
    outcome.refusal = "Message all quote";
    return true;
  }

  int16_t signature = 0;
  const uint16_t flags = AskFlags(header, signature);
  FillRecord(header, flags, signature, reference);
  MustRename(kTextTemporary, stem + ".VMB");
  AppendReply(g_reply);
  outcome.stored = true;
  return true;
}

}  // namespace

ImportOutcome ImportPreparedMessage(uint32_t reference, OnRefusal on_refusal) {
  // Once the message is stored (or refused) the next start must not import
  // it a second time, even when this run is stopped before its next save.
  ImportOutcome outcome;
  const bool imported = ImportOnce(outcome, reference);
  if (imported && (outcome.stored || on_refusal == OnRefusal::kClearMark)) WriteReadingState(ImportMark::kNone);
  return outcome;
}
