// Mapping a file into memory (or reading it in), with a guard that turns a
// fault from a shrunk file into zeros.
#include "platform/file_map.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// --- The guard against SIGBUS -------------------------------------------
// A fault inside a guarded mapping (the file shrank under it) gets a page
// of zeros mapped in its place, and the access goes on.  Any other SIGBUS
// takes the action that was there before.

constexpr int kGuardSlots = 8;

struct Guard {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

Guard g_guards[kGuardSlots];
std::mutex g_guard_lock;  // taking and giving back slots
struct sigaction g_previous_action;
uintptr_t g_page_size = 4096;
bool g_installed = false;

void OnBusError(int signal, siginfo_t* info, void* context) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guard& guard : g_guards) {
    if (address < guard.begin.load() || address >= guard.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(g_page_size - 1));
    if (mmap(page, g_page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      guard.cut.store(true);
      return;
    }
  }
  // Not ours: the earlier action, which the access meets again on return
  // (or at once, for a handler).
  if (g_previous_action.sa_flags & SA_SIGINFO) {
    if (g_previous_action.sa_sigaction) {
      g_previous_action.sa_sigaction(signal, info, context);
      return;
    }
  } else if (g_previous_action.sa_handler != SIG_DFL && g_previous_action.sa_handler != SIG_IGN) {
    g_previous_action.sa_handler(signal);
    return;
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
}

// A guard slot for the bytes at `begin`; -1 when every slot is taken.
int TakeGuard(const void* begin, size_t size) {
  std::lock_guard<std::mutex> lock(g_guard_lock);
  if (!g_installed) {
    g_page_size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGBUS, &action, &g_previous_action) != 0) return -1;
    g_installed = true;
  }
  for (int k = 0; k < kGuardSlots; ++k) {
    Guard& guard = g_guards[k];
    if (guard.end.load() != 0) continue;
    guard.cut.store(false);
    guard.begin.store(reinterpret_cast<uintptr_t>(begin));
    guard.end.store(reinterpret_cast<uintptr_t>(begin) + size);
    return k;
  }
  return -1;
}

void GiveBackGuard(int slot) {
  std::lock_guard<std::mutex> lock(g_guard_lock);
  g_guards[slot].end.store(0);
  g_guards[slot].begin.store(0);
}

// --- Reading in, where mapping is not possible ----------------------------

// A file too large for memory is DOS's "not enough memory".
int ReadWhole(DosFile& file, FileMap& map) {
  char chunk[65536];
  for (;;) {
    size_t got = 0;
    if (int error = DosRead(file, chunk, sizeof chunk, got)) return error;
    if (got == 0) break;
    try {
      map.copy.append(chunk, got);
    } catch (const std::bad_alloc&) {
      map.copy = std::string();
      return kDosNotEnoughMemory;
    }
  }
  map.data = map.copy.data();
  map.size = map.copy.size();
  return kDosOk;
}

}  // namespace

int DosMapFile(DosFile& file, FileMap& map) {
  DosUnmapFile(map);
  struct stat st;
  // Only a regular file of known size is mapped; a pipe, a device or a
  // file without a size (as in /proc) is read in.
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<uint64_t>(st.st_size) > SIZE_MAX) {
    return ReadWhole(file, map);
  }
  if (int fault = TakeFileCallFault(FaultKind::kRead, file.path)) return fault;
  const size_t size = static_cast<size_t>(st.st_size);
  void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
  if (mapping == MAP_FAILED) return ReadWhole(file, map);
  const int guard = TakeGuard(mapping, size);
  if (guard < 0) {
    munmap(mapping, size);
    return ReadWhole(file, map);
  }
  map.mapping = mapping;
  map.mapped_size = size;
  map.guard = guard;
  map.data = static_cast<const char*>(mapping);
  map.size = size;
  return kDosOk;
}

void DosUnmapFile(FileMap& map) {
  if (map.mapping) {
    munmap(map.mapping, map.mapped_size);
    GiveBackGuard(map.guard);
  }
  map.mapping = nullptr;
  map.mapped_size = 0;
  map.guard = -1;
  map.copy.clear();
  map.data = nullptr;
  map.size = 0;
}

void DosReleaseMapped(const FileMap& map, size_t offset, size_t size) {
  if (!map.mapping || offset >= map.size) return;
  size = std::min(size, map.size - offset);
  const uintptr_t base = reinterpret_cast<uintptr_t>(map.mapping);
  const uintptr_t first = (base + offset + g_page_size - 1) & ~(g_page_size - 1);
  const uintptr_t end = (base + offset + size) & ~(g_page_size - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

bool FileMapWasCut(const FileMap& map) {
  return map.guard >= 0 && g_guards[map.guard].cut.load();
}

FileMap::~FileMap() { DosUnmapFile(*this); }
