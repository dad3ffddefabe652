// Writes a large unpacked QWK packet (CONTROL.DAT and MESSAGES.DAT) for the
// converter's benchmark:
//
//   make_big_qwk DIRECTORY MEGABYTES
//   make_big_qwk DIRECTORY --messages COUNT
//
// MESSAGES.DAT grows to about MEGABYTES * 2^20 bytes, or holds COUNT
// messages.  Messages are of mixed
// sizes: most of them short, some of a few kilobytes, a few up to 64 KB;
// about one line in twelve is longer than the 79 columns the converter
// wraps at; 250 conferences numbered up to 2988 (every twelfth number), a
// few messages in conference numbers above 4095.  The text comes from a
// fixed pseudo-random sequence, so the same arguments give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/random.h"
#include "common/qwk_format.h"

namespace {

constexpr size_t kBlock = 128;
constexpr int kConferences = 250;
constexpr int kConferenceStep = 12;
constexpr size_t kMaxBody = 65536 - kBlock;  // a message of at most 64 KB

const char* const kWords[] = {
    "the", "mail", "packet", "board", "reply", "message", "offline", "reader", "modem",
    "FidoNet", "echo", "node", "point", "sysop", "upload", "download", "archive", "door",
    "tosser", "conference", "thread", "night", "phone", "line", "baud", "disk", "floppy",
    "and", "of", "to", "in", "is", "it", "that", "was", "for", "on", "with", "as", "at",
    "weekend", "keyboard", "monitor", "printer", "software", "version", "callers", "files",
    "network", "routing", "hub", "zone", "net", "address", "origin", "tear", "quote",
    "\x84" "bersetzung", "caf\x82", "na\x8bve", "\xc4\xc4\xc4", "73!", "(grin)", "IMHO,",
};
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kNames[] = {
    "ALL", "JOHN SMITH", "Mara Quinlan", "kwame asante", "OLGA FERREIRA", "Peter Vance",
    "Lena Holt", "TOMAS REYES", "Bench User", "Sysop", "Anna-Lena O'Brien", "zhang wei",
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

void Put(std::string& block, size_t offset, const std::string& text, size_t width) {
  for (size_t k = 0; k < width; ++k) block[offset + k] = k < text.size() ? text[k] : ' ';
}

std::string TwoDigits(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// One text line of `length` characters or a little more, made of words.
void AppendLine(Random& random, std::string& body, size_t length) {
  const size_t start = body.size();
  if (random.Next() % 10 == 0) body += " > ";  // a quote now and then
  while (body.size() - start < length) {
    body += kWords[random.Next() % kWordCount];
    body += ' ';
  }
  body.back() = static_cast<char>(0xE3);
}

// A message text of about `size` bytes, E3h-separated lines.
std::string MessageBody(Random& random, size_t size) {
  std::string body;
  while (body.size() < size) {
    const uint32_t kind = random.Next() % 12;
    if (kind == 0) {
      body += static_cast<char>(0xE3);  // an empty line between paragraphs
    } else if (kind == 1) {
      AppendLine(random, body, random.Between(80, 300));  // wrapped by the converter
    } else {
      AppendLine(random, body, random.Between(20, 76));
    }
  }
  if (body.size() > kMaxBody) {
    body.resize(kMaxBody);
    body.back() = static_cast<char>(0xE3);
  }
  return body;
}

size_t BodySize(Random& random) {
  const uint32_t bucket = random.Next() % 1000;
  if (bucket < 900) return random.Between(100, 1800);
  if (bucket < 995) return random.Between(1800, 8000);
  return random.Between(8000, static_cast<uint32_t>(kMaxBody));
}

int ConferenceNumber(Random& random) {
  // One message in a hundred names its conference with high bits set, which
  // the converter masks off.
  const int number = static_cast<int>(random.Next() % kConferences) * kConferenceStep;
  return random.Next() % 100 == 0 ? number + 4096 : number;
}

std::string HeaderBlock(Random& random, uint32_t number, int conference, size_t blocks) {
  QwkHeaderFields fields;
  const uint32_t status = random.Next() % 10;
  fields.status = status == 0 ? '*' : status < 4 ? '-' : ' ';
  fields.number = std::to_string(number);
  const unsigned month = random.Between(1, 12), day = random.Between(1, 28);
  fields.date = TwoDigits(month) + "-" + TwoDigits(day) + "-25";
  fields.time = TwoDigits(random.Between(0, 23)) + ":" + TwoDigits(random.Between(0, 59));
  fields.to = kNames[random.Next() % kNameCount];
  fields.from = kNames[random.Next() % kNameCount];
  fields.subject = "Re: benchmark thread " + std::to_string(random.Next() % 5000);
  fields.reference = std::to_string(random.Next() % 1000);
  fields.block_count = std::to_string(blocks);
  fields.conference = static_cast<uint16_t>(conference & 0xFFFF);
  return EncodeQwkHeader(fields);
}

std::string ControlFile() {
  std::string text =
      "Benchmark Board\r\nNowhere, XX\r\n000-000-0000\r\nBench Sysop\r\n"
      "00000,BENCHBBS\r\n01-15-2026,10:00:00\r\nBENCH USER\r\n\r\n0\r\n0\r\n";
  text += std::to_string(kConferences - 1) + "\r\n";
  for (int k = 0; k < kConferences; ++k) {
    text += std::to_string(k * kConferenceStep) + "\r\n";
    text += "Conf " + std::to_string(k * kConferenceStep) + "\r\n";
  }
  text += "HELLO\r\nNEWS\r\nGOODBYE\r\n";
  return text;
}

bool WriteAll(FILE* file, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const bool by_count = argc == 4 && std::string(argv[2]) == "--messages";
  if (argc != 3 && !by_count) {
    std::fprintf(stderr, "usage: make_big_qwk DIRECTORY MEGABYTES\n"
                         "       make_big_qwk DIRECTORY --messages COUNT\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const uint64_t target = by_count ? UINT64_MAX : std::strtoull(argv[2], nullptr, 10) << 20;
  const uint64_t most_messages = by_count ? std::strtoull(argv[3], nullptr, 10) : UINT64_MAX;

  FILE* control = std::fopen((dir + "CONTROL.DAT").c_str(), "wb");
  if (!control || !WriteAll(control, ControlFile()) || std::fclose(control) != 0) Fail(dir + "CONTROL.DAT");

  FILE* messages = std::fopen((dir + "MESSAGES.DAT").c_str(), "wb");
  if (!messages) Fail(dir + "MESSAGES.DAT");
  std::string first(kBlock, ' ');
  Put(first, 0, "Produced by make_big_qwk for the benchmark", kBlock);
  if (!WriteAll(messages, first)) Fail(dir + "MESSAGES.DAT");

  Random random(0x9E3779B97F4A7C15ull);
  uint64_t written = kBlock;
  uint32_t count = 0;
  while (written < target && count < most_messages) {
    std::string body = MessageBody(random, BodySize(random));
    body.resize((body.size() + kBlock - 1) / kBlock * kBlock, ' ');
    const size_t blocks = 1 + body.size() / kBlock;
    ++count;
    const std::string header = HeaderBlock(random, count, ConferenceNumber(random), blocks);
    if (!WriteAll(messages, header) || !WriteAll(messages, body)) Fail(dir + "MESSAGES.DAT");
    written += header.size() + body.size();
  }
  if (std::fclose(messages) != 0) Fail(dir + "MESSAGES.DAT");
  std::printf("%s: %u messages, %llu bytes\n", (dir + "MESSAGES.DAT").c_str(), count,
              static_cast<unsigned long long>(written));
  return 0;
}
