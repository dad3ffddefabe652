// Reading the edited prepared message back: the header is checked, the text
// copied into a new reply text file and counted, the questions the area
// leaves open are asked, and the reply record is appended to the store.
#include "reader/composing/addressee.h"
#include "reader/composing/prepared_import.h"

#include "common/date_text.h"
#include "common/fido_address.h"
#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/run_time_error.h"
#include "reader/area_table.h"
#include "reader/composing/area_lookup.h"
#include "reader/composing/composing_text.h"
#include "reader/composing/message_serial.h"
#include "reader/composing/prepared_message.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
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

// The prepared message as the import reads it: the file, the 8BIT setting,
// and what its lines lost on the way.
struct PreparedInput {
  DosFile file;
  bool eight_bit = false;
  TextLineLosses losses;
};

bool NextLine(PreparedInput& in, std::string& line) {
  return ReadTextLine(in.file, line, in.eight_bit, in.losses);
}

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

void CheckNetmailAddress(const std::string& line, uint16_t home_zone, ImportHeader& header) {
  header.area = FindArea("NETMAIL");
  if (!ParseFidoAddress(TextFrom(line, 4, kAddressMax), home_zone, header.address)) {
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
ImportHeader ReadHeader(PreparedInput& in, const ComposingContext& run) {
  ImportHeader header;
  std::string line;
  NextLine(in, line);
  EchoHeaderLine(line, StartsWith(line, "To: "), header);
  // The addressee is taken whole: one longer than the packet carries is
  // refused, never cut (an address cut short goes nowhere).
  header.to = TrimRight(TextFrom(line, 4, std::string::npos));
  NextLine(in, line);
  EchoHeaderLine(line, StartsWith(line, "Subject: "), header);
  header.subject = TextFrom(line, 9, kReplySubjectMax);
  NextLine(in, line);
  header.netmail = StartsWith(line, "At: ");
  EchoHeaderLine(line, header.netmail || StartsWith(line, "Area: "), header);
  if (header.well_formed) {
    if (header.netmail) {
      CheckNetmailAddress(line, run.user.zone, header);
    } else {
      CheckArea(line, header);
    }
  }
  const size_t limit = AddresseeLimit(run.user.qwk);
  if (header.to.size() > limit) {
    WriteLine(AddresseeTooLongLine(limit));
    Malformed(header, AddresseeTooLongLine(limit));
  }
  NewLine();
  if (header.netmail && !run.netmail_present) {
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

// A line the quote share counts as quoted: its first ">" within its first
// ten characters.  (The display sets quotes apart by a rule of its own,
// IsShownAsQuote.)
bool CountsAsQuote(const std::string& line) {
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
TextCounts CopyText(PreparedInput& in, DosFile& out, const std::string& path) {
  TextCounts counts;
  bool started = false;
  std::string line;
  while (NextLine(in, line)) {
    if (!line.empty()) started = true;
    if (line.size() >= kLongLine) {
      counts.text += static_cast<uint32_t>(line.size());
      WriteLongLine(out, path, line);
    } else if (started) {
      WriteTextLine(out, path, line);
      if (CountsAsText(line)) counts.text += static_cast<uint32_t>(line.size());
      // Only text can be a quote: a line the program made (02h) or a
      // kludge with a ">" early on would raise the share above 100%.
      if (CountsAsText(line) && CountsAsQuote(line)) counts.quote += static_cast<uint32_t>(line.size());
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
  const Cp437Changes& changed = losses.changed;
  if (changed.plain + changed.marked > 0) {
    WriteLine(count(changed.plain + changed.marked) + " with no CP 437 form changed to plain text" +
              (changed.marked > 0 ? " (" + std::to_string(changed.marked) + " to \"?\")" : ""));
  }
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
int16_t ChooseSignature(const std::string (&sign)[10]) {
  NewLine();
  int listed = 0;
  for (int i = 1; i <= 9 && !sign[i].empty(); ++i) {
    WriteLine(std::to_string(i) + ".. " + sign[i]);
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
uint16_t AskFlags(const ImportHeader& header, const ComposingContext& run, int16_t& signature) {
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
  } else if ((access & kAccessAliasOrCrash) && !run.user.alias.empty() &&
             AskYesNo("Use your alias? ")) {
    flags |= kReplyAlias;
  }
  signature = ChooseSignature(run.sign);
  return flags;
}

// The date of the stored message at `c`: "05 Mar 96  14:07:09", or in
// QWK mode "03-05-9614:07".
std::string SnapshotDateText(const ClockSnapshot& c, bool qwk) {
  LocalTime t{};
  t.year = c.year;
  t.month = c.month;
  t.day = c.day;
  t.hour = c.hour;
  t.minute = c.minute;
  t.second = c.second;
  return qwk ? QwkStoredDateText(t) : StoredDateText(t);
}

// The reply record from the checked header and the answers, with the date
// and serial of now.
void FillRecord(ReplyRecord& draft, const ImportHeader& header, uint16_t flags,
                int16_t signature, uint32_t reference, const ComposingContext& run) {
  const ClockSnapshot now = TakeClockSnapshot();
  std::string to = header.to;
  CapitalizeName(to);
  draft.to = to.substr(0, kReplyToMax);  // a longer one stands whole in the text's first line
  draft.subject = header.subject;
  draft.date = SnapshotDateText(now, run.user.qwk);
  draft.flags = flags;
  if (header.netmail) {
    draft.destination =
        NormalAddressText(header.address, run.user.zone).substr(0, kReplyDestinationMax);
    draft.zone = static_cast<int16_t>(header.address.zone);
    draft.net = static_cast<int16_t>(header.address.net);
    draft.node = static_cast<int16_t>(header.address.node);
    draft.point = static_cast<int16_t>(header.address.point);
    draft.area = kNetmailRecordArea;
  } else {
    draft.destination = AreaTag(header.area).substr(0, kReplyDestinationMax);
    draft.zone = -1;
    draft.net = 0;
    draft.node = signature;
    draft.point = header.area;
    draft.area = header.area;
    if (run.user.qwk) draft.reference = reference;
  }
  draft.serial = UniqueMessageSerial(now);
}

// Why the header read cannot be stored: a fault of its own, or an area that
// takes only messages under an alias when the user has none; the prepared
// message is then closed and the user told.  "" when it can.
std::string HeaderRefusal(const ImportHeader& header, const ComposingContext& run, DosFile& in) {
  if (!header.well_formed) {
    MustClose(in);
    Junk("Error in message format", "Junking message");
    return header.problem;
  }
  if (run.user.alias.empty() && (AreaAccess(header.area) & kAccessAliasRequired)) {
    MustClose(in);
    Junk("You must have an alias to post in this area.", "Junking message");
    return "You must have an alias to post in this area.";
  }
  return "";
}

// Why the copied text cannot be stored (it is then deleted): none at all, or
// nothing but quotes.  "" when it can, after the share of quotes is shown.
std::string TextRefusal(const TextCounts& counts) {
  if (counts.text == 0) {
    MustDelete(kTextTemporary);
    Junk("No text in message... junking");
    return "No text in message";
  }
  WriteLine(QuoteShareText(counts) + "% Quotes in message");
  if (counts.quote == counts.text) {
    MustDelete(kTextTemporary);
    Junk("Message all quote... junking");
    return "Message all quote";
  }
  return "";
}

// The import itself; false when there was no prepared message to read.
// `outcome` says whether a reply was stored, and when not, why.
bool ImportOnce(const ComposingContext& run, ImportOutcome& outcome, uint32_t reference) {
  NewLine();
  WriteLine("Reading prepared message...");
  NewLine();
  PreparedInput in;
  in.eight_bit = run.eight_bit;
  const int open_error = DosOpenRead(PreparedMessagePath(run), in.file);
  if (open_error != 0) {
    // Gone (the editor removed it): nothing to import.  There but not
    // readable: the run ends with the pending mark kept, so the next start
    // imports it rather than losing the edited text.
    if (DosFileExists(PreparedMessagePath(run))) RunTimeError(open_error, PreparedMessagePath(run));
    outcome.refusal = "The prepared message is gone";
    return false;
  }

  const ImportHeader header = ReadHeader(in, run);
  outcome.refusal = HeaderRefusal(header, run, in.file);
  if (!outcome.refusal.empty()) return true;
  ReplyRecord draft;
  draft.text_stem = NewReplyTextName();
  if (draft.text_stem.empty()) {
    MustClose(in.file);
    Junk("Too many replies stored. Pack them first.");
    outcome.refusal = "Too many replies stored. Pack them first.";
    return true;
  }
  DosFile out;
  MustCreate(kTextTemporary, out, true);
  std::string to = header.to;
  CapitalizeName(to);
  if (to.size() > kReplyToMax) WriteTextLine(out, kTextTemporary, WholeAddresseeLine(to));
  const TextCounts counts = CopyText(in, out, kTextTemporary);
  MustClose(in.file);
  MustClose(out);
  ReportLosses(in.losses);
  outcome.refusal = TextRefusal(counts);
  if (!outcome.refusal.empty()) return true;

  int16_t signature = 0;
  const uint16_t flags = AskFlags(header, run, signature);
  FillRecord(draft, header, flags, signature, reference, run);
  MustRename(kTextTemporary, ReplyTextPath(draft.text_stem));
  AppendReply(draft);
  outcome.stored = true;
  return true;
}

}  // namespace

ImportOutcome ImportPreparedMessage(const ComposingContext& run, uint32_t reference,
                                    OnRefusal on_refusal) {
  // Once the message is stored (or refused) the next start must not import
  // it a second time, even when this run is stopped before its next save.
  ImportOutcome outcome;
  const bool imported = ImportOnce(run, outcome, reference);
  if (imported && (outcome.stored || on_refusal == OnRefusal::kClearMark)) WriteReadingState(ImportMark::kNone);
  return outcome;
}

void EditAndImport(const ComposingContext& run, uint32_t reference) {
  WriteReadingState(ImportMark::kPending);
  if (RunEditorOnPreparedMessage(run)) ImportPreparedMessage(run, reference);
}
