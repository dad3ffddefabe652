/*
 * Runs the Crashmail tosser on a packet and reads back the messages it stores, so that tests can
 * check packets against an independent program. A caller finds the executable, tosses a packet in
 * a working directory, then reads the *.msg files from one of the area directories below it. The
 * functions share no state in memory; the directory on disk is the only link between tossing and
 * reading.
 */
#include "tests/support/crashmail_peer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/dir_search.h"

namespace {

// A file that can't be opened reads as an empty string, so a log that was never written is no
// error here.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes on return, so the bytes are on disk before the tosser is started.
void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A field that fills its whole width needs no NUL: find() then gives npos and all of it is kept.
std::string CString(const std::string& bytes, size_t at, size_t width) {
  std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

// Low byte first: 0x34 0x12 gives 0x1234. The casts stop a byte above 0x7F from being
// sign-extended and spoiling the high byte.
uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// Takes the first match in this fixed order and ignores PATH; an empty result means none of the
// three directories has it.
std::string FindPeerProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
    std::string path = std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// The fixed header takes 190 bytes, and the one size check covers every offset read below. Shorter
// input gives a default StoredMessage.
StoredMessage ReadStoredMessage(const std::string& bytes) {
  StoredMessage m;
  if (bytes.size() < 190) return m;
  m.from = CString(bytes, 0, 36);
  m.to = CString(bytes, 36, 36);
  m.subject = CString(bytes, 72, 72);
  m.date = CString(bytes, 144, 20);
  m.dest_node = Word(bytes, 166);
  m.orig_node = Word(bytes, 168);
  m.orig_net = Word(bytes, 172);
  m.dest_net = Word(bytes, 174);
  m.attribute = Word(bytes, 186);
  m.text = bytes.substr(190);
  m.text = m.text.substr(0, m.text.find('\0'));
  return m;
}

std::vector<StoredMessage> StoredMessagesIn(const std::string& directory) {
  std::vector<std::string> names = FindFiles(directory + "/*.msg");
  // Sorts by number, as atol stops at the dot: 2.msg comes before 10.msg, which a plain name sort
  // would reverse.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return atol(a.c_str()) < atol(b.c_str());
  });
  std::vector<StoredMessage> messages;
  for (const std::string& name : names) {
    messages.push_back(ReadStoredMessage(ReadWhole(directory + "/" + name)));
  }
  return messages;
}

// `toss_dir` must be an absolute path whose parent exists: the command changes into it first, and
// a relative path would then be looked up from inside it.
CrashmailToss TossWithCrashmail(const std::string& crashmail, const std::string& toss_dir,
                                const std::string& packet, const std::string& board_aka,
                                const std::string& sender_node) {
  const std::string d = toss_dir + "/";
  mkdir(toss_dir.c_str(), 0755);
  for (const char* dir : {"in", "outb", "tmp", "pkt", "netmail", "bad"}) {
    mkdir((d + dir).c_str(), 0755);
  }
  WriteWhole(d + "in/050e0709.pkt", packet);
  // All paths lie below `toss_dir`, so tosses in different directories don't mix. `board_aka` is
  // the tosser's own address and that of each area; `sender_node` is the one node it knows.
  WriteWhole(d + "prefs",
             "SYSOP \"Sysop\"\nLOGFILE \"" + d + "crashmail.log\"\nLOGLEVEL 6\n"
             "DUPEFILE \"" + d + "dupes\" 200\nINBOUND \"" + d + "in\"\n"
             "OUTBOUND \"" + d + "outb\"\n"
             "TEMPDIR \"" + d + "tmp\"\nCREATEPKTDIR \"" + d + "tmp\"\nPACKETDIR \"" + d + "pkt\"\n"
             "STATSFILE \"" + d + "stats\"\nNOROUTE\nCHECKPKTDEST\nIMPORTSEENBY\n"
             "AKA " + board_aka + "\nNODE " + sender_node + " \"\" \"\" AUTOADD\n"
             "NETMAIL \"NETMAIL\" " + board_aka + " MSG \"" + d + "netmail\"\n"
             "AREA \"BAD\" " + board_aka + " MSG \"" + d + "bad\"\n"
             "AREA \"DEFAULT\" " + board_aka + " MSG \"" + d + "%a\"\n");
  CrashmailToss toss;
  // It reads and writes relative names too: run it inside the directory.
  std::string command = "cd " + Quote(toss_dir) + " && TZ=UTC " + Quote(crashmail) +
                        " SETTINGS " + Quote(d + "prefs") + " TOSS > " +
                        Quote(d + "crashmail.out") + " 2>&1";
  // This is the raw result of system(), a wait status and not the plain exit code; 0 means
  // success.
  toss.status = system(command.c_str());
  toss.log = ReadWhole(d + "crashmail.log");
  toss.output = ReadWhole(d + "crashmail.out");
  return toss;
}
