#include "converter/qwk_archive.h"

#include <zip.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

namespace {

std::string UpperBaseName(const char* stored) {
  std::string name = stored;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// The archive open for reading; given back on every way out.
struct OpenArchive {
  zip_t* archive = nullptr;
  ~OpenArchive() {
    if (archive != nullptr) zip_discard(archive);
  }
};

// Reads member `index` of `size` bytes whole; libzip checks its CRC when
// the read reaches the member's end.
ArchiveRead ReadMember(zip_t* archive, zip_uint64_t index, zip_uint64_t size, std::string& bytes) {
  zip_file_t* member = zip_fopen_index(archive, index, 0);
  if (member == nullptr) return ArchiveRead::kDamaged;
  ArchiveRead result = ArchiveRead::kOk;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    result = ArchiveRead::kTooLarge;
  }
  size_t got = 0;
  while (result == ArchiveRead::kOk) {
    char probe = 0;
    char* to = got < bytes.size() ? &bytes[got] : &probe;
    const zip_uint64_t room = got < bytes.size() ? bytes.size() - got : 1;
    const zip_int64_t n = zip_fread(member, to, room);
    if (n < 0 || (n > 0 && got >= bytes.size())) result = ArchiveRead::kDamaged;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (result == ArchiveRead::kOk && got != bytes.size()) result = ArchiveRead::kDamaged;
  if (zip_fclose(member) != 0 && result == ArchiveRead::kOk) result = ArchiveRead::kDamaged;
  return result;
}

// The archive in `bytes` opened for reading; false when it is damaged.
bool OpenFromBytes(const char* bytes, size_t size, OpenArchive& open) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
  if (source != nullptr) {
    open.archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (open.archive == nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  return open.archive != nullptr;
}

struct WantedMember {
  zip_uint64_t index = 0;
  zip_uint64_t size = 0;
  std::string* bytes = nullptr;
  ArchiveRead result = ArchiveRead::kOk;
};

// Reads one member through an archive opened for it alone, so that members
// are inflated side by side.
void ReadOnItsOwn(const char* bytes, size_t size, WantedMember& member) {
  OpenArchive open;
  member.result = OpenFromBytes(bytes, size, open) ? ReadMember(open.archive, member.index, member.size, *member.bytes)
                                                   : ArchiveRead::kDamaged;
}

}  // namespace

ArchiveRead ReadArchiveMembers(const char* bytes, size_t size, const std::vector<std::string>& wanted,
                               size_t most, std::map<std::string, std::string>& members) {
  members.clear();
  if (size == 0) return ArchiveRead::kDamaged;  // a download that never came
  OpenArchive open;
  if (!OpenFromBytes(bytes, size, open)) return ArchiveRead::kDamaged;
  const zip_int64_t count = zip_get_num_entries(open.archive, 0);
  if (count < 0) return ArchiveRead::kDamaged;
  std::vector<WantedMember> found;
  for (zip_uint64_t k = 0; k < static_cast<zip_uint64_t>(count); ++k) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(open.archive, k, 0, &stat) != 0) return ArchiveRead::kDamaged;
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return ArchiveRead::kDamaged;
    const std::string name = UpperBaseName(stat.name);
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() || members.count(name) > 0) continue;
    if (stat.size > most) return ArchiveRead::kTooLarge;
    WantedMember member;
    member.index = k;
    member.size = stat.size;
    member.bytes = &members[name];
    found.push_back(member);
  }
  // The largest here, the others each on a thread of its own (or here too,
  // where no thread can be started).
  std::sort(found.begin(), found.end(), [](const WantedMember& a, const WantedMember& b) { return a.size > b.size; });
  std::vector<std::thread> helpers;
  size_t here_from = found.size();
  for (size_t k = 1; k < found.size(); ++k) {
    try {
      helpers.emplace_back(ReadOnItsOwn, bytes, size, std::ref(found[k]));
    } catch (const std::system_error&) {
      here_from = k;
      break;
    }
  }
  if (!found.empty()) found[0].result = ReadMember(open.archive, found[0].index, found[0].size, *found[0].bytes);
  for (size_t k = here_from; k < found.size(); ++k) {
    found[k].result = ReadMember(open.archive, found[k].index, found[k].size, *found[k].bytes);
  }
  for (std::thread& helper : helpers) helper.join();
  ArchiveRead result = ArchiveRead::kOk;
  for (const WantedMember& member : found) {
    if (member.result == ArchiveRead::kTooLarge) return ArchiveRead::kTooLarge;
    if (member.result != ArchiveRead::kOk) result = member.result;
  }
  return result;
}
