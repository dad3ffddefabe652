// Writing the 58-byte type 2 packet header.
#include "reader/packing/packet_header.h"

namespace {

constexpr uint16_t kBaud = 310;
constexpr uint16_t kPacketType = 2;
constexpr uint8_t kProductCode = 0x45;
constexpr uint8_t kSerialNumber = 2;
constexpr size_t kPasswordSize = 8;
constexpr size_t kFillSize = 20;

// Shifts and masks fix the byte order whatever the host's own: 310 is 0x0136 and goes in as 0x36,
// 0x01.
void AppendWord(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

}  // namespace

void WriteWord(OutputFile& out, uint16_t value) {
  OutputByte(out, static_cast<uint8_t>(value & 0xFF));
  OutputByte(out, static_cast<uint8_t>(value >> 8));
}

// Built as a string because PackFidoReplies also hands these bytes to EarlierFidoPackets, which
// matches them, date aside, against packets left behind. The order of the appends is the layout:
// twelve words (24), two single bytes, 8 of password, two zone words and 20 of fill make 58. A
// changed constant or field stops packets written before the change from matching.
std::string PacketHeaderBytes(const UserRecord& user, const ClockSnapshot& clock) {
  std::string h;
  AppendWord(h, user.point);                               // 0 origin node
  AppendWord(h, user.node);                                // 2 destination node
  AppendWord(h, clock.year);                               // 4
  // The clock counts months from 1, so December, 12, is stored as 11.
  AppendWord(h, static_cast<uint16_t>(clock.month - 1));   // 6 0 = January
  AppendWord(h, clock.day);                                // 8
  AppendWord(h, clock.hour);                               // 10
  AppendWord(h, clock.minute);                             // 12
  AppendWord(h, clock.second);                             // 14
  AppendWord(h, kBaud);                                    // 16
  AppendWord(h, kPacketType);                              // 18
  AppendWord(h, user.point_net);                           // 20 origin net
  AppendWord(h, user.net);                                 // 22 destination net
  h += static_cast<char>(kProductCode);                    // 24
  h += static_cast<char>(kSerialNumber);                   // 25
  h += std::string(kPasswordSize, ' ');                    // 26 no password
  AppendWord(h, user.zone);                                // 34 origin zone
  AppendWord(h, user.zone);                                // 36 destination zone
  // The count is needed: appending "\0" as a literal would add nothing and leave the header short.
  h += std::string(kFillSize, '\0');                       // 38
  return h;
}

// Must come before any message, as the header has to start at offset 0.
void WritePacketHeader(OutputFile& out, const UserRecord& user, const ClockSnapshot& clock) {
  OutputText(out, PacketHeaderBytes(user, clock));
}
