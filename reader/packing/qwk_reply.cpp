// "(P)ack the responses" for a packet converted from QWK: every stored reply
// into a QWK reply message file, that file into the .REP archive, then the
// program ends.
#include "reader/packing/qwk_reply.h"

#include <vector>

#include "common/name_case.h"
#include "common/text_helpers.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
#include "reader/console.h"
#include "reader/packing/earlier_packing.h"
#include "reader/packing/packet_names.h"
#include "reader/packing/packing_context.h"
#include "reader/packing/packing_end.h"
#include "reader/packing/qwk_message.h"
#include "reader/reader_state.h"

namespace {

void ReportReply(uint16_t number, const ReplyRecord& reply) {
  std::string line = "Packing message: " + RightAligned(UnsignedDecimal(number), 3);
  if (reply.flags & kReplyPrivate) line += " (Private)";
  WriteLine(line);
  WriteLine("    To: " + reply.to);
  WriteLine("  Subj: " + reply.subject);
  WriteLine("  Area: " + reply.destination + " (" +
            UnsignedDecimal(static_cast<uint16_t>(reply.area)) + ")");
}

void PackReply(OutputFile& out, QwkBlock& block, const PackingContext& run, uint16_t number,
               const std::string& from, std::vector<std::string>& packed) {
  const ReplyRecord reply = ReadReply(number);
  std::string path = ReplyTextPath(reply.text_stem);
  ReplyText text;
  if (!OpenReplyText(path, text)) return;
  ReportReply(number, reply);
  WriteQwkReply(out, block, run, reply, text, from);
  CloseReplyText(text);
  packed.push_back(path);
  NewLine();
}

// Writes the whole message file, the messages of `earlier` first; see
// WriteWholeOutput.
void WriteMessageFile(OutputFile& out, const std::string& path,
                      const std::vector<EarlierPacked>& earlier, std::vector<std::string>& packed) {
  WriteWholeOutput(out, path, [&] {
    QwkBlock block;
    const PackingContext run = CurrentPackingContext();
    WriteQwkFirstBlock(out, block, run.user.bbs_id);
    CopyEarlierMessages(out, earlier);
    std::string from = run.qwk_caps ? UpperCaseLetters(run.user.name) : run.user.name;
    int count = ReplyCount();
    for (int i = 1; i <= count && out.error == 0; i++) {
      PackReply(out, block, run, static_cast<uint16_t>(i), from, packed);
    }
  });
}

}  // namespace

void PackQwkReplies() {
  if (NothingToPack()) return;
  // The identifier comes from the board's packet: only a safe form of it
  // names files and reaches the packer's command line.
  std::string stem = SafeFileStem(g_user.bbs_id);
  std::string message_name = stem + ".MSG";
  std::string archive_name = stem + ".REP";
  std::string message_path = g_settings.fast_drive + message_name;

  // A message file a failed packing left holds replies no longer stored:
  // they go into the new one, which replaces it.
  const std::vector<EarlierPacked> earlier =
      EarlierMessageFile(message_path, QwkFirstBlock(g_user.bbs_id));
  OutputFile out;
  std::vector<std::string> packed;
  WriteMessageFile(out, message_path, earlier, packed);
  ClearReplyStore(packed, message_path);
  RunPackerAndEnd(g_settings.pack_to + archive_name, message_path,
                  {"Your replies are in " + message_path,
                   "but not in a suitable format for uploading.", "",
                   "You need to put the reply file " + message_name,
                   "into a compressed archive named " + archive_name},
                  true);
}
