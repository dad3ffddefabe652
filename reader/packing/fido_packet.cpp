// "(P)ack the responses" for a FidoNet packet: every stored reply into one
// type 2 packet, the packet into an archive named after the mail-archive
// convention, then the program ends.
#include "reader/packing/fido_packet.h"

#include <vector>

#include "common/text_helpers.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/area_table.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_text.h"
#include "reader/console.h"
#include "reader/packing/earlier_archive.h"
#include "reader/packing/earlier_packing.h"
#include "reader/packing/fido_message.h"
#include "reader/packing/packet_header.h"
#include "reader/packing/packet_names.h"
#include "reader/packing/packing_context.h"
#include "reader/packing/packing_end.h"
#include "reader/packing/sending_address.h"
#include "reader/reader_state.h"

namespace {

void ReportReply(const PackingContext& run, uint16_t number, const ReplyRecord& reply) {
  std::string line = "Packing message: " + RightAligned(UnsignedDecimal(number), 3) + "  ";
  if (IsNetmailReply(reply)) line += " (Netmail)";
  if (reply.flags & kReplyPrivate) line += " (Private)";
  if (reply.flags & kReplyCrash) line += " (Crash)";
  if (SentUnderAlias(run.user, reply)) line += " (Alias)";
  WriteLine(line);
  WriteLine("    To: " + reply.to);
  WriteLine("  Subj: " + reply.subject);
  WriteLine((IsNetmailReply(reply) ? "    At: " : "  Area: ") + reply.destination);
}

// The sending address and origin suffix of the reply's area.  An AKA index
// beyond the list stops packing ("GETAKA error").
FidoReplyContext ContextFor(const PackingContext& run, const ReplyRecord& reply) {
  FidoReplyContext context;
  context.access = AreaAccess(reply.area);
  if (!GetAka(run.user, g_akas, AreaAka(reply.area), context.sending)) {
    WriteLine("GETAKA error");
    StopProgram();
  }
  context.origin_suffix =
      OriginSuffix(run.user, context.sending.zone, context.sending.net, context.sending.node);
  return context;
}

// Packs reply `number` when its text file opens; its path joins `packed`.
void PackReply(OutputFile& out, const PackingContext& run, uint16_t number,
               std::vector<std::string>& packed) {
  const ReplyRecord reply = ReadReply(number);
  FidoReplyContext context = ContextFor(run, reply);
  std::string path = ReplyTextPath(reply.text_stem);
  ReplyText text;
  if (!OpenReplyText(path, text)) return;
  ReportReply(run, number, reply);
  WriteFidoMessage(out, run, reply, text, context);
  CloseReplyText(text);
  packed.push_back(path);
  NewLine();
}

// Writes the whole packet, the messages of `earlier` first; see
// WriteWholeOutput.
void WritePacket(OutputFile& out, const std::string& path, const ClockSnapshot& now,
                 const std::vector<EarlierPacked>& earlier, std::vector<std::string>& packed) {
  WriteWholeOutput(out, path, [&] {
    WritePacketHeader(out, g_user, now);
    CopyEarlierMessages(out, earlier);
    const PackingContext run = CurrentPackingContext();
    int count = ReplyCount();
    for (int i = 1; i <= count && out.error == 0; i++) {
      PackReply(out, run, static_cast<uint16_t>(i), packed);
    }
    WriteWord(out, 0);
  });
}

}  // namespace

void PackFidoReplies() {
  if (NothingToPack()) return;
  const ClockSnapshot now = TakeClockSnapshot();
  PacketCounter counter = NextPacketCounter(g_state, now);
  std::string packet_path = g_settings.fast_drive + PacketFileName(now);
  std::string archive_path = g_settings.pack_to + ArchiveName(g_user, now, counter.count);

  // Packets a failed packing left hold replies no longer stored: they go
  // into the new packet, which takes the first one's name and replaces it.
  const std::vector<EarlierPacked> earlier =
      EarlierFidoPackets(g_settings.fast_drive, PacketHeaderBytes(g_user, now));
  if (!earlier.empty()) {
    packet_path = earlier.front().path;
  } else if (DosNameTaken(packet_path) && !KeepAside(packet_path, 'P', "packet")) {
    StopWithNothingPacked();
  }
  OutputFile out;
  std::vector<std::string> packed;
  WritePacket(out, packet_path, now, earlier, packed);
  DeleteEarlierPacked(earlier, packet_path);
  StorePacketCounter(counter, g_state);
  ClearReplyStore(packed, packet_path);
  RunPackerAndEnd(archive_path, packet_path,
                  {"Your replies are in " + packet_path,
                   "and are in a suitable format for uploading."});
}
