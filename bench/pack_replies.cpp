// Times the two reply packers in-process:
//
//   pack_replies fido|qwk DIRECTORY RUNS
//
// Each run lays out, in a fresh directory under DIRECTORY, a reply store of
// 255 replies of 10 KB each (the most the reply text names allow), made
// with the reply-record encoder, then times PackFidoReplies or
// PackQwkReplies from the call to the end of the program they bring about.
// The packer is `ln`: the "archive" is a second name of the packed file, so
// the success path runs, and the bytes packed can be counted afterwards.
// Prints one line per run:  pack_ms=... replies=... packed_bytes=...
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "common/text_helpers.h"
#include "platform/console_device.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "reader/composing/reply_file.h"
#include "reader/composing/reply_file_steps.h"
#include "reader/console.h"
#include "reader/packing/fido_packet.h"
#include "reader/packing/qwk_reply.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"

namespace {

constexpr int kReplies = 255;
constexpr size_t kReplyTextSize = 10 * 1024;

double NowMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "pack_replies: %s\n", what.c_str());
  exit(1);
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  DosFile file;
  if (DosCreate(path, file) != 0 || DosWrite(file, bytes.data(), bytes.size()) != 0 ||
      DosClose(file) != 0)
    Fail("cannot write " + path);
}

// About 10 KB of lines as an editor leaves them, with a quote header line
// (02h), quotes, a line that needs the tear-line guard and a long line.
std::string ReplyText(int number) {
  std::string text = "\x02In a message to All <15 Jan 26> Bench User wrote:\r\n";
  text += " BU> The original text, quoted.\r\n\r\n";
  int line = 0;
  while (text.size() < kReplyTextSize - 80) {
    ++line;
    if (line % 40 == 0) {
      text += "--- not a tear line\r\n";
    } else if (line % 53 == 0) {
      text += std::string(300, 'x') + "\r\n";
    } else {
      text += "Reply " + std::to_string(number) + ", line " + std::to_string(line) +
              ": the quick brown fox jumps over the lazy dog, again and again.\r\n";
    }
  }
  text.resize(kReplyTextSize - 2, '.');
  return text + "\r\n";
}

void SetUpUser(bool qwk) {
  ResetReaderState();
  ResetReplyStore();
  g_user.name = "Bench User";
  g_user.alias = "Bench Ghost";
  g_user.system_type = qwk ? "cQWK" : "MAXI";
  g_user.system_prefix = qwk ? "VEMB " : "Max ";
  g_user.qwk = qwk;
  g_user.bbs_id = qwk ? "BENCHBBS" : "";
  g_user.zone = 2;
  g_user.net = 250;
  g_user.node = 107;
  g_user.point = 9;
  g_user.point_net = 32767;
  AreaEntry local;
  local.number = 0;
  local.name = local.tag = "LOCAL";
  local.access = kAccessPrivate | kAccessPublic;
  AreaEntry echo;
  echo.number = 1;
  echo.name = "Bench echo";
  echo.tag = "BENCHECHO";
  echo.access = kAccessPublic | kAccessAliasOrCrash;
  echo.aka_index = 1;
  g_areas = {local, echo};
  g_akas = {FidoAddress{1, 100, 7, 0}};
  g_origin_line = " * Origin: Benchmark Board, the largest packet a reader takes";
  g_settings.packer = "/bin/ln $2 $1";
  g_settings.sign[1] = "Bench signature";
}

// The reply file and the 255 reply texts, written directly.
void LayOutReplyStore(bool qwk) {
  std::string store(kReplyRecordSize, '\0');
  const std::string address = ReplyFileName().substr(3, 5);  // Z NN nn
  for (int c = 1; c <= kReplies; ++c) {
    ReplyRecord reply;
    reply.to = "Kwame Asante";
    reply.subject = "Re: benchmark thread " + std::to_string(c);
    reply.date = qwk ? "01-15-2610:30" : "15 Jan 26  10:30:00";
    reply.serial = "5a3c00" + HexDigits(static_cast<uint16_t>(c), 2);
    reply.text_stem = "M" + HexDigits(static_cast<uint16_t>(c), 2) + address;
    if (c % 10 == 0 && !qwk) {
      reply.zone = 1;
      reply.net = 100;
      reply.node = 5;
      reply.flags = kReplyNetmail | kReplyPrivate;
      reply.destination = "1:100/5";
      reply.area = 255;
    } else {
      reply.zone = -1;
      reply.node = static_cast<int16_t>(c % 2);  // signature 1 on every other reply
      reply.point = static_cast<int16_t>(c % 3 == 0 ? 0 : 1);
      reply.area = reply.point;
      reply.destination = reply.area == 0 ? "LOCAL" : "BENCHECHO";
      if (c % 7 == 0) reply.flags = kReplyAlias;
    }
    store += EncodeReplyRecord(reply);
    WriteWhole(reply.text_stem + ".VMB", ReplyText(c));
  }
  WriteWhole(ReplyFileName(), store);
}

// The files left in the current directory other than the reading state:
// their number and bytes.
void FilesLeft(int& count, uint64_t& bytes) {
  count = 0;
  bytes = 0;
  DIR* dir = opendir(".");
  if (!dir) Fail("cannot list the directory");
  while (struct dirent* entry = readdir(dir)) {
    struct stat st;
    if (stat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (std::string(entry->d_name) == "VMBSTATE.VMB") continue;
    ++count;
    bytes += static_cast<uint64_t>(st.st_size);
  }
  closedir(dir);
}

void RunOnce(bool qwk, const std::string& base, int run) {
  const std::string dir = base + "/pack-" + (qwk ? "qwk-" : "fido-") + std::to_string(run);
  const std::string clear = "rm -rf '" + dir + "'";
  if (system(clear.c_str()) != 0 || mkdir(dir.c_str(), 0755) != 0 || chdir(dir.c_str()) != 0)
    Fail("cannot make " + dir);
  SetUpUser(qwk);
  LayOutReplyStore(qwk);
  OpenReplyFile();
  if (ReplyCount() != kReplies) Fail("the reply store was not read back");
  ConsoleUseScript("");

  const double start = NowMs();
  bool ended = false;
  try {
    if (qwk) {
      PackQwkReplies();
    } else {
      PackFidoReplies();
    }
  } catch (const ProgramExit& stop) {
    ended = stop.code == 0;
  }
  const double end = NowMs();

  const std::string& shown = ConsoleCapture();
  if (!ended || shown.find("Upload the file ") == std::string::npos) Fail("packing failed:\n" + shown);
  // Only the archive is left: the reply store and the packed file are gone.
  int files = 0;
  uint64_t packed = 0;
  FilesLeft(files, packed);
  if (files != 1) Fail("the reply store was not cleared");
  printf("pack_ms=%.3f replies=%d packed_bytes=%llu\n", end - start, kReplies,
         static_cast<unsigned long long>(packed));
  ConsoleUseTerminal();
  ResetReaderState();
  ResetReplyStore();
  if (chdir(base.c_str()) != 0 || system(clear.c_str()) != 0) Fail("cannot clean " + dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: pack_replies fido|qwk DIRECTORY RUNS\n");
    return 2;
  }
  const std::string kind = argv[1];
  if (kind != "fido" && kind != "qwk") Fail("unknown packer " + kind);
  const int runs = atoi(argv[3]);
  for (int run = 1; run <= runs; ++run) RunOnce(kind == "qwk", argv[2], run);
  return 0;
}
