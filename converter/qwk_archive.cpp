// Reading members of a zip archive: deflated ones inflated from the
// compressed bytes libzip hands over (by libdeflate in one call when read
// whole, by ISA-L piece by piece as a stream), the others through libzip;
// each checked against its size and CRC at its end.
#include "converter/qwk_archive.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/name_case.h"

namespace {

constexpr size_t kPackedPiece = 256 * 1024;  // compressed bytes taken from libzip at a time
constexpr size_t kFirstRoom = 16 * 1024 * 1024;  // the most a whole read trusts a member's stated size
constexpr zip_uint64_t kMostDeflateRatio = 1032;  // the most bytes deflate makes of one

// A member of the archive as its central directory describes it.
struct Entry {
  std::string name;  // without its folder, in upper case
  bool top_level = false;
  zip_uint64_t index = 0;
  zip_stat_t stat;
};

// The name without its folder part, in upper case; whether it has a folder.
std::string UpperBaseName(const char* stored, bool& in_folder) {
  std::string name = stored;
  const size_t slash = name.find_last_of("/\\");
  in_folder = slash != std::string::npos;
  if (in_folder) name.erase(0, slash + 1);
  return UpperCaseLetters(name);
}

// What libzip reads from: the archive's bytes, whose whole pages are given
// back once copied out (a mapped file reads them again if asked).
struct SourceState {
  const FileMap* map = nullptr;
  zip_uint64_t at = 0;
  zip_error_t error;
};

zip_int64_t ReadSource(void* state_pointer, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  SourceState& state = *static_cast<SourceState*>(state_pointer);
  const zip_uint64_t size = state.map->size;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      state.at = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min(length, size - std::min(state.at, size));
      if (n > 0) std::memcpy(data, state.map->data + state.at, static_cast<size_t>(n));
      DosReleaseMapped(*state.map, static_cast<size_t>(state.at), static_cast<size_t>(n));
      state.at += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state.error);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->size = size;
      stat->comp_size = size;
      stat->comp_method = ZIP_CM_STORE;
      stat->encryption_method = ZIP_EM_NONE;
      stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t to = zip_source_seek_compute_offset(state.at, size, data, length, &state.error);
      if (to < 0) return -1;
      state.at = static_cast<zip_uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(state.at);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&state.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Whether the member is deflated without encryption, with its compressed
// size and CRC known: then ISA-L inflates its compressed bytes.
bool InflatedHere(const zip_stat_t& stat, size_t archive_size) {
  const zip_uint64_t needed = ZIP_STAT_COMP_METHOD | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
  return (stat.valid & needed) == needed && stat.comp_method == ZIP_CM_DEFLATE &&
         stat.encryption_method == ZIP_EM_NONE && stat.comp_size <= archive_size;
}

}  // namespace

struct ArchiveInside {
  SourceState source;
  zip_t* zip = nullptr;
  std::vector<Entry> entries;
  ~ArchiveInside() {
    if (zip != nullptr) zip_discard(zip);
    zip_error_fini(&source.error);
  }
};

QwkArchive::QwkArchive() = default;
QwkArchive::~QwkArchive() = default;

struct MemberStreamInside {
  zip_file_t* file = nullptr;
  bool inflated_here = false;
  inflate_state inflater;
  std::unique_ptr<char[]> packed;
  zip_uint64_t packed_left = 0;  // compressed bytes still to take from libzip
  bool size_known = false;
  zip_uint64_t size = 0;
  uint32_t crc = 0;
  bool check_crc = true;
  uint64_t most = 0;
  uint64_t given = 0;
  bool ended = false;
  ArchiveRead failure = ArchiveRead::kOk;
  ~MemberStreamInside() {
    if (file != nullptr) zip_fclose(file);
  }
};

MemberStream::MemberStream() = default;
MemberStream::~MemberStream() = default;

ArchiveRead OpenQwkArchive(const FileMap& bytes, QwkArchive& archive) {
  archive.inside.reset(new ArchiveInside);
  ArchiveInside& inside = *archive.inside;
  inside.source.map = &bytes;
  zip_error_init(&inside.source.error);
  if (bytes.size == 0) return ArchiveRead::kDamaged;  // a download that never came
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(ReadSource, &inside.source, &error);
  if (source != nullptr) {
    inside.zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (inside.zip == nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  if (inside.zip == nullptr) return ArchiveRead::kDamaged;
  const zip_int64_t count = zip_get_num_entries(inside.zip, 0);
  if (count < 0) return ArchiveRead::kDamaged;
  for (zip_uint64_t k = 0; k < static_cast<zip_uint64_t>(count); ++k) {
    Entry entry;
    zip_stat_init(&entry.stat);
    if (zip_stat_index(inside.zip, k, 0, &entry.stat) != 0) return ArchiveRead::kDamaged;
    if ((entry.stat.valid & ZIP_STAT_NAME) == 0 || (entry.stat.valid & ZIP_STAT_SIZE) == 0) {
      return ArchiveRead::kDamaged;
    }
    bool in_folder = false;
    entry.name = UpperBaseName(entry.stat.name, in_folder);
    entry.top_level = !in_folder;
    entry.index = k;
    inside.entries.push_back(entry);
  }
  return ArchiveRead::kOk;
}

void CloseQwkArchive(QwkArchive& archive) { archive.inside.reset(); }

namespace {

// The entry `FindArchiveMember` describes, or nullptr with `result` saying why not.
const Entry* FindEntry(const ArchiveInside& inside, const std::string& name, ArchiveRead& result) {
  const Entry* found = nullptr;
  bool twice = false;
  for (const Entry& entry : inside.entries) {
    if (entry.name != name) continue;
    if (found == nullptr || (entry.top_level && !found->top_level)) {
      found = &entry;
      twice = false;
    } else if (entry.top_level == found->top_level) {
      twice = true;
    }
  }
  result = ArchiveRead::kOk;
  if (found == nullptr) {
    result = ArchiveRead::kMissing;
  } else if (twice) {
    result = ArchiveRead::kDuplicate;
  } else if ((found->stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && found->stat.encryption_method != ZIP_EM_NONE) {
    result = ArchiveRead::kEncrypted;
  } else if ((found->stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
             !zip_compression_method_supported(found->stat.comp_method, 0)) {
    result = ArchiveRead::kUnknownMethod;
  }
  return result == ArchiveRead::kOk ? found : nullptr;
}

ArchiveRead Fail(MemberStreamInside& stream, ArchiveRead failure) {
  stream.failure = failure;
  return failure;
}

// The next inflated bytes of a deflated member, by ISA-L.
ArchiveRead InflateSome(MemberStreamInside& stream, char* to, size_t room, size_t& got) {
  inflate_state& inflater = stream.inflater;
  inflater.next_out = reinterpret_cast<uint8_t*>(to);
  inflater.avail_out = static_cast<uint32_t>(std::min<size_t>(room, UINT32_MAX));
  while (inflater.avail_out > 0 && inflater.block_state != ISAL_BLOCK_FINISH) {
    if (inflater.avail_in == 0 && stream.packed_left > 0) {
      const zip_uint64_t want = std::min<zip_uint64_t>(stream.packed_left, kPackedPiece);
      const zip_int64_t n = zip_fread(stream.file, stream.packed.get(), want);
      if (n <= 0) return ArchiveRead::kDamaged;
      stream.packed_left -= static_cast<zip_uint64_t>(n);
      inflater.next_in = reinterpret_cast<uint8_t*>(stream.packed.get());
      inflater.avail_in = static_cast<uint32_t>(n);
    }
    const uint32_t room_before = inflater.avail_out;
    const uint32_t in_before = inflater.avail_in;
    if (isal_inflate(&inflater) != ISAL_DECOMP_OK) return ArchiveRead::kDamaged;
    const bool moved = inflater.avail_out != room_before || inflater.avail_in != in_before;
    // The compressed bytes all taken, and the stream not finished: cut short.
    if (!moved && inflater.avail_in == 0 && stream.packed_left == 0 && inflater.block_state != ISAL_BLOCK_FINISH) {
      return ArchiveRead::kDamaged;
    }
  }
  got = static_cast<size_t>(inflater.next_out - reinterpret_cast<uint8_t*>(to));
  if (inflater.block_state == ISAL_BLOCK_FINISH) {
    stream.ended = true;
    if (stream.check_crc && inflater.crc != stream.crc) return ArchiveRead::kDamaged;
  }
  return ArchiveRead::kOk;
}

// The next bytes of any other member, through libzip, which checks the CRC
// when the read reaches the member's end.
ArchiveRead ReadSome(MemberStreamInside& stream, char* to, size_t room, size_t& got) {
  while (got < room) {
    const zip_int64_t n = zip_fread(stream.file, to + got, room - got);
    if (n < 0) return ArchiveRead::kDamaged;
    if (n == 0) {
      stream.ended = true;
      break;
    }
    got += static_cast<size_t>(n);
  }
  return ArchiveRead::kOk;
}

}  // namespace

ArchiveRead FindArchiveMember(const QwkArchive& archive, const std::string& name) {
  ArchiveRead result = ArchiveRead::kMissing;
  if (archive.inside) FindEntry(*archive.inside, name, result);
  return result;
}

std::vector<ArchiveEntry> ArchiveMembers(const QwkArchive& archive) {
  std::vector<ArchiveEntry> members;
  if (!archive.inside) return members;
  std::vector<std::string> seen;
  for (const Entry& entry : archive.inside->entries) {
    if (entry.name.empty() || std::find(seen.begin(), seen.end(), entry.name) != seen.end()) continue;
    seen.push_back(entry.name);
    ArchiveRead result = ArchiveRead::kOk;
    const Entry* taken = FindEntry(*archive.inside, entry.name, result);
    if (taken == nullptr || result != ArchiveRead::kOk) continue;
    std::string name = taken->stat.name;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    members.push_back({name, taken->stat.size});
  }
  return members;
}

ArchiveRead OpenMemberStream(QwkArchive& archive, const std::string& name, uint64_t most, MemberStream& stream,
                             bool check_crc) {
  stream.inside.reset();
  ArchiveRead result = ArchiveRead::kMissing;
  const Entry* entry = archive.inside ? FindEntry(*archive.inside, name, result) : nullptr;
  if (entry == nullptr) return result;
  if (entry->stat.size > most) return ArchiveRead::kTooLarge;  // it says so itself
  stream.inside.reset(new (std::nothrow) MemberStreamInside);
  if (!stream.inside) return ArchiveRead::kNoMemory;
  MemberStreamInside& inside = *stream.inside;
  inside.most = most;
  inside.size_known = true;
  inside.size = entry->stat.size;
  inside.inflated_here = InflatedHere(entry->stat, archive.inside->source.map->size);
  if (inside.inflated_here) {
    inside.packed.reset(new (std::nothrow) char[kPackedPiece]);
    if (!inside.packed) return Fail(inside, ArchiveRead::kNoMemory);
    inside.packed_left = entry->stat.comp_size;
    inside.crc = entry->stat.crc;
    isal_inflate_init(&inside.inflater);
    inside.check_crc = check_crc;
    // The CRC of what comes out, as zip files keep it.
    if (check_crc) inside.inflater.crc_flag = ISAL_GZIP_NO_HDR;
  }
  inside.file = zip_fopen_index(archive.inside->zip, entry->index, inside.inflated_here ? ZIP_FL_COMPRESSED : 0);
  if (inside.file == nullptr) return Fail(inside, ArchiveRead::kDamaged);
  return ArchiveRead::kOk;
}

uint64_t MemberStreamSize(const MemberStream& stream) { return stream.inside ? stream.inside->size : 0; }

void CloseMemberStream(MemberStream& stream) { stream.inside.reset(); }

ArchiveRead ReadMemberStream(MemberStream& stream, char* to, size_t room, size_t& got, bool& ended) {
  got = 0;
  ended = false;
  if (!stream.inside) return ArchiveRead::kMissing;
  MemberStreamInside& inside = *stream.inside;
  if (inside.failure != ArchiveRead::kOk) return inside.failure;
  if (!inside.ended && room > 0) {
    const ArchiveRead read = inside.inflated_here ? InflateSome(inside, to, room, got) : ReadSome(inside, to, room, got);
    if (read != ArchiveRead::kOk) return Fail(inside, read);
    inside.given += got;
    if (inside.given > inside.most) return Fail(inside, ArchiveRead::kTooLarge);
    if (inside.size_known && inside.given > inside.size) return Fail(inside, ArchiveRead::kDamaged);
    if (inside.ended && inside.size_known && inside.given != inside.size) return Fail(inside, ArchiveRead::kDamaged);
    if (inside.ended && zip_fclose(inside.file) != 0) {
      inside.file = nullptr;
      return Fail(inside, ArchiveRead::kDamaged);
    }
    if (inside.ended) inside.file = nullptr;
  }
  ended = inside.ended;
  return ArchiveRead::kOk;
}

namespace {

// A deflated member of `size` bytes inflated whole by libdeflate, about a
// sixth faster than a stream (measured on the few megabytes of a usual
// packet's HEADERS.DAT and MESSAGES.DAT): its compressed bytes read whole,
// inflated straight into `bytes`, which must come out exactly the size the
// archive states, and checked against its CRC.
ArchiveRead InflateWhole(ArchiveInside& inside, const Entry& entry, std::string& bytes) {
  const size_t packed_size = static_cast<size_t>(entry.stat.comp_size);
  std::unique_ptr<char[]> packed(new (std::nothrow) char[packed_size + 1]);
  if (!packed) return ArchiveRead::kNoMemory;
  zip_file_t* member = zip_fopen_index(inside.zip, entry.index, ZIP_FL_COMPRESSED);
  if (member == nullptr) return ArchiveRead::kDamaged;
  size_t got = 0;
  ArchiveRead result = ArchiveRead::kOk;
  // One byte more than the archive states, to see a member longer than that.
  while (got <= packed_size) {
    const zip_int64_t n = zip_fread(member, packed.get() + got, packed_size + 1 - got);
    if (n < 0) result = ArchiveRead::kDamaged;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (zip_fclose(member) != 0 || got != packed_size) result = ArchiveRead::kDamaged;
  if (result != ArchiveRead::kOk) return result;
  try {
    bytes.resize(static_cast<size_t>(entry.stat.size));
  } catch (const std::bad_alloc&) {
    return ArchiveRead::kNoMemory;
  }
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (inflater == nullptr) return ArchiveRead::kNoMemory;
  // Without a place for the inflated size, libdeflate succeeds only when
  // the data fill `bytes` exactly.
  const libdeflate_result inflated =
      libdeflate_deflate_decompress(inflater, packed.get(), packed_size, &bytes[0], bytes.size(), nullptr);
  libdeflate_free_decompressor(inflater);
  if (inflated != LIBDEFLATE_SUCCESS) return ArchiveRead::kDamaged;
  if (libdeflate_crc32(0, bytes.data(), bytes.size()) != entry.stat.crc) return ArchiveRead::kDamaged;
  return ArchiveRead::kOk;
}

}  // namespace

ArchiveRead ReadArchiveMember(QwkArchive& archive, const std::string& name, uint64_t most, std::string& bytes) {
  bytes.clear();
  ArchiveRead found = ArchiveRead::kMissing;
  const Entry* entry = archive.inside ? FindEntry(*archive.inside, name, found) : nullptr;
  if (entry == nullptr) return found;
  if (entry->stat.size > most) return ArchiveRead::kTooLarge;  // it says so itself
  // A deflated member that says it holds a few megabytes, no more than its
  // compressed bytes can give (deflate makes at most 1032 bytes of one), is
  // inflated in one piece into room of that size.
  if (InflatedHere(entry->stat, archive.inside->source.map->size) && entry->stat.size > 0 &&
      entry->stat.size <= kFirstRoom && entry->stat.size <= entry->stat.comp_size * kMostDeflateRatio) {
    const ArchiveRead result = InflateWhole(*archive.inside, *entry, bytes);
    if (result != ArchiveRead::kOk) bytes.clear();
    return result;
  }
  MemberStream stream;
  ArchiveRead result = OpenMemberStream(archive, name, most, stream);
  if (result != ArchiveRead::kOk) return result;
  size_t filled = 0;
  try {
    // Room for what it says it holds, up to a point, and one byte more to
    // see its end; past that, room as the bytes really come.
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(stream.inside->size, kFirstRoom)) + 1);
    for (bool ended = false; !ended;) {
      if (filled == bytes.size()) bytes.resize(std::max(bytes.size() * 2, filled + 64 * 1024));
      size_t got = 0;
      result = ReadMemberStream(stream, &bytes[filled], bytes.size() - filled, got, ended);
      if (result != ArchiveRead::kOk) break;
      filled += got;
    }
  } catch (const std::bad_alloc&) {
    result = ArchiveRead::kNoMemory;
  }
  bytes.resize(result == ArchiveRead::kOk ? filled : 0);
  return result;
}
