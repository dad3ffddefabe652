// Writing the 58-byte type 2 packet header.
#include "reader/packing/packet_header.h"

namespace {

// Writes the fixed header that opens a packet, field after field through the buffered stream. No
// offset is passed along, so order and width alone put each field in its place. Failures are not
// returned but stay in out.error, which WritePacket's loop checks.
constexpr uint16_t kBaud = 310;
constexpr uint16_t kPacketType = 2;
constexpr uint8_t kProductCode = 0x45;
constexpr uint8_t kSerialNumber = 2;
constexpr size_t kPasswordSize = 8;
constexpr size_t kFillSize = 20;

}  // namespace

// Low byte first whatever the machine's own order: 310 (0x0136) goes out as 36 01. Message fields
// and the packet's closing zero word use it too.
void WriteWord(OutputFile& out, uint16_t value) {
  OutputByte(out, static_cast<uint8_t>(value & 0xFF));
  OutputByte(out, static_cast<uint8_t>(value >> 8));
}

void WritePacketHeader(OutputFile& out, const UserRecord& user, const ClockSnapshot& clock) {
  WriteWord(out, user.point);                               // 0 origin node
  WriteWord(out, user.node);                                // 2 destination node
  WriteWord(out, clock.year);                               // 4
  // The clock counts months from 1, so December's 12 is written as 11.
  WriteWord(out, static_cast<uint16_t>(clock.month - 1));   // 6 0 = January
  WriteWord(out, clock.day);                                // 8
  WriteWord(out, clock.hour);                               // 10
  WriteWord(out, clock.minute);                             // 12
  WriteWord(out, clock.second);                             // 14
  WriteWord(out, kBaud);                                    // 16
  WriteWord(out, kPacketType);                              // 18
  WriteWord(out, user.point_net);                           // 20 origin net
  WriteWord(out, user.net);                                 // 22 destination net
  OutputByte(out, kProductCode);                            // 24
  OutputByte(out, kSerialNumber);                           // 25
  OutputText(out, std::string(kPasswordSize, ' '));         // 26 no password
  // Both ends get the user's zone; netmail to another zone names it in its own INTL line.
  WriteWord(out, user.zone);                                // 34 origin zone
  WriteWord(out, user.zone);                                // 36 destination zone
  // Built by count because a plain literal would end at its first zero byte; 38 + 20 completes the
  // 58 bytes.
  OutputText(out, std::string(kFillSize, '\0'));            // 38
}
