// Reading wanted members of a zip archive into memory, deflated ones inflated
// whole by libdeflate.
#include "converter/qwk_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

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

struct WantedMember {
  std::string name;
  size_t order = 0;  // its place in the wanted list
  zip_uint64_t index = 0;
  zip_stat_t stat;
  bool inflate_whole = false;  // plain deflate, its bytes within the archive
  std::string* bytes = nullptr;
  ArchiveRead result = ArchiveRead::kOk;
};

// Reads the member whole through libzip's own decompression; libzip checks
// its CRC when the read reaches the member's end.  For members stored in a
// way other than plain deflate.
ArchiveRead ReadThroughLibzip(zip_t* archive, const WantedMember& wanted, std::string& bytes) {
  zip_file_t* member = zip_fopen_index(archive, wanted.index, 0);
  if (member == nullptr) return ArchiveRead::kDamaged;
  ArchiveRead result = ArchiveRead::kOk;
  try {
    bytes.resize(static_cast<size_t>(wanted.stat.size));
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

// A plain deflated member: its compressed bytes taken from libzip as they
// lie, inflated in one call by libdeflate (about twice zlib's speed for a
// whole buffer) straight into `bytes`, and checked against the CRC the
// archive gives.
ArchiveRead InflateWhole(zip_t* archive, const WantedMember& wanted, std::string& bytes) {
  const size_t packed_size = static_cast<size_t>(wanted.stat.comp_size);
  std::unique_ptr<char[]> packed(new (std::nothrow) char[packed_size + 1]);
  if (!packed) return ArchiveRead::kTooLarge;
  zip_file_t* member = zip_fopen_index(archive, wanted.index, ZIP_FL_COMPRESSED);
  if (member == nullptr) return ArchiveRead::kDamaged;
  size_t got = 0;
  ArchiveRead result = ArchiveRead::kOk;
  // One byte more than the archive names, to see a member longer than that.
  while (got <= packed_size) {
    const zip_int64_t n = zip_fread(member, packed.get() + got, packed_size + 1 - got);
    if (n < 0) result = ArchiveRead::kDamaged;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (zip_fclose(member) != 0 || got != packed_size) result = ArchiveRead::kDamaged;
  if (result != ArchiveRead::kOk) return result;
  try {
    bytes.resize(static_cast<size_t>(wanted.stat.size));
  } catch (const std::bad_alloc&) {
    return ArchiveRead::kTooLarge;
  }
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (inflater == nullptr) return ArchiveRead::kTooLarge;
  // Without a place for the inflated size, libdeflate succeeds only when
  // the data fill `bytes` exactly.
  const libdeflate_result inflated =
      libdeflate_deflate_decompress(inflater, packed.get(), packed_size, &bytes[0], bytes.size(), nullptr);
  libdeflate_free_decompressor(inflater);
  if (inflated != LIBDEFLATE_SUCCESS) return ArchiveRead::kDamaged;
  if (libdeflate_crc32(0, bytes.data(), bytes.size()) != wanted.stat.crc) return ArchiveRead::kDamaged;
  return ArchiveRead::kOk;
}

// Whether the member, as the archive of `archive_size` bytes describes it,
// is deflated without encryption, with its CRC and compressed size known.
bool InflatesWhole(const zip_stat_t& stat, size_t archive_size) {
  const zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
  return (stat.valid & needed) == needed && stat.comp_method == ZIP_CM_DEFLATE &&
         stat.encryption_method == ZIP_EM_NONE && stat.size > 0 && stat.comp_size <= archive_size;
}

ArchiveRead ReadMember(zip_t* archive, const WantedMember& wanted) {
  return wanted.inflate_whole ? InflateWhole(archive, wanted, *wanted.bytes)
                              : ReadThroughLibzip(archive, wanted, *wanted.bytes);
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

}  // namespace

ArchiveRead ReadArchiveMembers(const char* bytes, size_t size, const std::vector<std::string>& wanted,
                               size_t most, std::map<std::string, std::string>& members,
                               const ArchiveMemberReady& ready) {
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
    const auto place = std::find(wanted.begin(), wanted.end(), name);
    if (place == wanted.end() || members.count(name) > 0) continue;
    if (stat.size > most) return ArchiveRead::kTooLarge;
    WantedMember member;
    member.name = name;
    member.order = static_cast<size_t>(place - wanted.begin());
    member.index = k;
    member.stat = stat;
    member.inflate_whole = InflatesWhole(stat, size);
    member.bytes = &members[name];
    found.push_back(member);
  }
  // One after the other, each inflated in one piece, so that the heap's
  // pages freed by one member's compressed bytes (or by what `ready` took)
  // serve the next (threads, measured, gave nothing for packets of a few
  // megabytes: their page faults contend for the same locks).
  std::sort(found.begin(), found.end(), [](const WantedMember& a, const WantedMember& b) { return a.order < b.order; });
  for (WantedMember& member : found) {
    member.result = ReadMember(open.archive, member);
    if (member.result == ArchiveRead::kOk && ready) ready(member.name, *member.bytes);
  }
  ArchiveRead result = ArchiveRead::kOk;
  for (const WantedMember& member : found) {
    if (member.result == ArchiveRead::kTooLarge) return ArchiveRead::kTooLarge;
    if (member.result != ArchiveRead::kOk) result = member.result;
  }
  return result;
}
