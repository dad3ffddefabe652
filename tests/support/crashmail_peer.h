// crashmail, a FidoNet tosser, as a reader of the packets we write: a toss
// directory laid out with its settings, one packet tossed, and the stored
// messages (FTS-0001 *.msg) it leaves read back field by field.
//
//   CrashmailToss toss = TossWithCrashmail(crashmail, dir_ + "/toss", packet,
//                                          "2:250/107.0", "2:250/3.0");
//   // toss.log, then dir_/toss/netmail/*.msg, dir_/toss/<AREA TAG>/*.msg
//
// The toss directory gets in/ (the packet as 050e0709.pkt), outb/, tmp/,
// pkt/, netmail/ (every netmail: NOROUTE), bad/, and one directory per echo
// area tag (auto-added *.msg bases).  crashmail exits 0 even for a packet it
// refuses: judge by the log ("!" lines), a *.bad file in in/ and bad/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A program of the system's own (/usr/bin, /bin or /usr/local/bin); ""
// when it is not installed.
std::string FindPeerProgram(const std::string& name);

// One stored message of an FTS-0001 *.msg base, as crashmail writes it.
struct StoredMessage {
  std::string from, to, subject, date, text;
  uint16_t dest_node = 0, orig_node = 0, orig_net = 0, dest_net = 0, attribute = 0;
};
StoredMessage ReadStoredMessage(const std::string& bytes);
// The messages of the base in `directory`, in the order of their numbers.
std::vector<StoredMessage> StoredMessagesIn(const std::string& directory);

struct CrashmailToss {
  int status = -1;     // what system() gave for the run
  std::string log;     // crashmail's log file
  std::string output;  // what it printed
};
// Tosses `packet` in the absolute directory `toss_dir` (made when missing)
// for the board `board_aka` (for example "2:250/107.0"), which knows the
// sender `sender_node` (the packet header's origin, for example
// "2:250/3.0").
CrashmailToss TossWithCrashmail(const std::string& crashmail, const std::string& toss_dir,
                                const std::string& packet, const std::string& board_aka,
                                const std::string& sender_node);
