// What the two pieces of speed machinery of finding messages gain, each
// against its plain form, on a batch file of many messages:
//
//   find_machinery PACKET-DIRECTORY TEXT RUNS
//
// The search's scan (reader/text_match: two bytes of the text compared 16
// positions at a time with SSE2) against the standard library's
// Boyer-Moore-Horspool searcher with the same case folding, counting the
// matches in the whole batch file; and the message table's way to the
// headers (the batch file mapped, only the pages of the headers touched)
// against reading the whole file through a buffer and against one read of
// each header.  Prints medians of RUNS runs:
//   scan_ms=... plain_scan_ms=... matches=...
//   mapped_ms=... read_ms=... header_reads_ms=... headers=...
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/kob_format.h"
#include "reader/text_match.h"

namespace {

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "find_machinery: %s\n", what);
  exit(1);
}

std::string ReadAll(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) Fail("cannot open a packet file");
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  fclose(file);
  return bytes;
}

// The first header line's offset of every message of the index.
std::vector<uint32_t> Offsets(const std::string& index) {
  std::vector<uint32_t> offsets;
  for (size_t at = 0; at + kIndexRecordSize <= index.size(); at += kIndexRecordSize) {
    const MailIndexEntry entry = DecodeIndexRecord(index, at);
    if (entry.area == kIndexEndMark) break;
    offsets.push_back(entry.offset);
  }
  return offsets;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: find_machinery PACKET-DIRECTORY TEXT RUNS");
  const std::string dir = argv[1], text = argv[2];
  const int runs = atoi(argv[3]);
  const std::string batch_path = dir + "/BATBMAIL.KOB";
  const std::vector<uint32_t> offsets = Offsets(ReadAll(dir + "/MAILBIDX.KOB"));
  const int fd = open(batch_path.c_str(), O_RDONLY);
  if (fd < 0) Fail("cannot open the batch file");
  const size_t size = static_cast<size_t>(lseek(fd, 0, SEEK_END));

  std::vector<double> scan, plain, mapped, read_whole, header_reads;
  size_t matches = 0, plain_matches = 0;
  unsigned long sum = 0;
  for (int r = 0; r < runs; ++r) {
    // The scans, over the mapped file with its pages in place first.
    const char* bytes = static_cast<const char*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0));
    if (bytes == MAP_FAILED) Fail("cannot map the batch file");
    const FoldedPattern pattern = PrepareFoldedPattern(text);
    auto t0 = std::chrono::steady_clock::now();
    matches = 0;
    for (size_t at = 0; at < size; ++matches) {
      const size_t found = FindFolded(pattern, bytes + at, size - at);
      if (found == kNoMatch) break;
      at += found + 1;
    }
    auto t1 = std::chrono::steady_clock::now();
    const auto hash = [](char c) { return static_cast<size_t>(FoldCase(static_cast<unsigned char>(c))); };
    const auto same = [](char a, char b) {
      return FoldCase(static_cast<unsigned char>(a)) == FoldCase(static_cast<unsigned char>(b));
    };
    const std::boyer_moore_horspool_searcher<std::string::const_iterator, decltype(hash), decltype(same)> searcher(
        text.begin(), text.end(), hash, same);
    plain_matches = 0;
    for (const char* at = bytes;; ++plain_matches) {
      const auto found = searcher(at, bytes + size);
      if (found.first == bytes + size) break;
      at = found.first + 1;
    }
    auto t2 = std::chrono::steady_clock::now();
    munmap(const_cast<char*>(bytes), size);
    scan.push_back(Ms(t0, t1));
    plain.push_back(Ms(t1, t2));

    // The headers: mapped and touched, the whole file read, a read each.
    t0 = std::chrono::steady_clock::now();
    bytes = static_cast<const char*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    for (uint32_t offset : offsets)
      for (size_t k = 0; k < 320 && offset + k < size; k += 64) sum += static_cast<unsigned char>(bytes[offset + k]);
    munmap(const_cast<char*>(bytes), size);
    t1 = std::chrono::steady_clock::now();
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0; at < static_cast<off_t>(size);) {
      const ssize_t n = pread(fd, buffer.data(), buffer.size(), at);
      if (n <= 0) break;
      sum += static_cast<unsigned char>(buffer[0]);
      at += n;
    }
    t2 = std::chrono::steady_clock::now();
    char header[320];
    for (uint32_t offset : offsets)
      if (pread(fd, header, sizeof header, offset) > 0) sum += static_cast<unsigned char>(header[0]);
    const auto t3 = std::chrono::steady_clock::now();
    mapped.push_back(Ms(t0, t1));
    read_whole.push_back(Ms(t1, t2));
    header_reads.push_back(Ms(t2, t3));
  }
  if (matches != plain_matches) Fail("the two scans disagree");
  printf("scan_ms=%.3f plain_scan_ms=%.3f matches=%zu\n", Median(scan), Median(plain), matches);
  printf("mapped_ms=%.3f read_ms=%.3f header_reads_ms=%.3f headers=%zu (%lu)\n", Median(mapped), Median(read_whole),
         Median(header_reads), offsets.size(), sum % 10);
  return 0;
}
