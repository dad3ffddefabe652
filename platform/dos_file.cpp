// File services with DOS semantics: case-insensitive names, DOS error
// numbers, and the fault injection the tests use.
#include "platform/dos_file.h"
#include "platform/run_time_error.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>


namespace {

// --- Fault injection ---------------------------------------------------

struct Fault {
  int countdown = 0;  // calls of this kind until the failing one; 0 = none
  // Handed back as the failing call's own result; apart from kFullDisk, the system call is then
  // not made at all.
  int dos_error = 0;
};
// FaultKind values index g_faults directly, so each must stay below this number; a kind added to
// the enum may need it raised.
const int kFaultKinds = 8;
Fault g_faults[kFaultKinds];
FileCallHook g_call_hook = nullptr;

// The injected error for this call of `kind`, or 0.
int TakeFault(FaultKind kind, const std::string& path) {
  // The hook runs before the countdown is looked at, and for calls that will succeed too, so a
  // fault the hook injects can hit this very call.
  if (g_call_hook) g_call_hook(kind, path);
  Fault& fault = g_faults[static_cast<int>(kind)];
  if (fault.countdown <= 0) return 0;
  // With a countdown of 3, the first two calls leave 2 and 1 and go ahead; the third leaves 0 and
  // fails. At 0 the fault is spent, so later calls work again until InjectFault arms it anew.
  if (--fault.countdown > 0) return 0;
  return fault.dos_error;
}

// --- Names -------------------------------------------------------------

// The directory part with its "/" ("" for the current directory).
std::string DirectoryPrefix(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash is kept so that prefix + entry is again a usable path: "a/b.txt" gives "a/", and
  // "b.txt" gives "".
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DirectoryExists(const std::string& prefix) {
  struct stat st;
  std::string dir = prefix.empty() ? "." : prefix;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of the directory of `path` whose names match its name
// regardless of case, sorted, without the directory prefix.
std::vector<std::string> EntriesMatchingName(const std::string& path) {
  std::vector<std::string> found;
  std::string prefix = DirectoryPrefix(path);
  std::string name = BaseName(path);
  // A path ending in "/" or in a dot name means a directory itself, which has no other spelling to
  // look for.
  if (name.empty() || name == "." || name == "..") return found;
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (!dir) return found;
  while (struct dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) found.push_back(entry->d_name);
  }
  closedir(dir);
  // readdir gives no fixed order; sorting makes the choice of the first match repeatable. Byte
  // order puts "README" before "Readme" before "readme".
  std::sort(found.begin(), found.end());
  return found;
}

// Removes the regular files whose names differ from `path`'s only in case
// and that are not the file `path` names itself (on a case-blind file
// system they are the same file).
void RemoveOtherSpellings(const std::string& path) {
  struct stat own;
  // Without the identity of the file just made or renamed, the test below could not tell it from
  // its other spellings, so nothing is removed.
  if (lstat(path.c_str(), &own) != 0) return;
  std::string prefix = DirectoryPrefix(path);
  std::string name = BaseName(path);
  for (const std::string& entry : EntriesMatchingName(path)) {
    if (entry == name) continue;
    std::string other = prefix + entry;
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link under another spelling is left alone
    // even when it leads to a regular file.
    if (lstat(other.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
    unlink(other.c_str());
  }
}

// --- Error numbers -----------------------------------------------------

// For a failure to find, open, create, delete or rename `path`.
int NameError(int err, const std::string& path) {
  switch (err) {
    // ENOENT is the same for a missing file and a missing directory; DOS has a number for each, so
    // the directory is looked up to decide.
    case ENOENT: return DirectoryExists(DirectoryPrefix(path)) ? kDosFileNotFound : kDosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case ENOMEM: return kDosNotEnoughMemory;
    case ENOSPC:
    case EDQUOT: return kDosWriteFault;
    default: return kDosAccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY ...
  }
}

// For a failed write the name no longer matters. EBADF is what writing to a descriptor opened for
// reading gives, hence access denied.
int WriteError(int err) {
  switch (err) {
    case EBADF:
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kDosAccessDenied;
    default: return kDosWriteFault;  // ENOSPC, EDQUOT, EIO, EFBIG ...
  }
}

// `file` is filled in only on success. A descriptor it already holds is overwritten without being
// closed, so callers pass one that is not open.
int OpenExisting(const std::string& path, DosFile& file, int flags) {
  if (int fault = TakeFault(FaultKind::kOpen, path)) return fault;
  std::string name = ResolveExistingName(path);
  // Non-blocking only while opening, so a FIFO cannot hang the open.
  int fd = open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return NameError(errno, name);
  struct stat st;
  // Opening a directory for reading succeeds on Linux, so it has to be turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return kDosAccessDenied;
  }
  // Back to blocking mode: otherwise a read from an empty pipe would fail with EAGAIN, which
  // DosRead reports as a read fault, instead of waiting.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.path = name;
  return kDosOk;
}

// The report names the file the call worked on.
void MustSucceed(int dos_error, const std::string& path) {
  if (dos_error != kDosOk) RunTimeError(dos_error, path);
}

}  // namespace

// The exact spelling wins, then the first match in byte order. With no match the path comes back
// unchanged, so the caller's system call fails with its own error. Case is ignored in the last
// part only; directories must be spelled as on disk.
std::string ResolveExistingName(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return path;
  std::vector<std::string> matches = EntriesMatchingName(path);
  if (matches.empty()) return path;
  return DirectoryPrefix(path) + matches.front();
}

int DosOpenRead(const std::string& path, DosFile& file) {
  return OpenExisting(path, file, O_RDONLY);
}

int DosOpenReadWrite(const std::string& path, DosFile& file) {
  return OpenExisting(path, file, O_RDWR);
}

int DosCreate(const std::string& path, DosFile& file, bool private_file) {
  if (int fault = TakeFault(FaultKind::kCreate, path)) return fault;
  mode_t mode = private_file ? 0600 : 0644;
  // The name is used as given, not resolved, so the new file takes the caller's spelling.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return NameError(errno, path);
  // An existing file keeps its mode when truncated; a private one must not.
  if (private_file) fchmod(fd, 0600);
  // Done after the open has succeeded, so a failed create leaves the other spellings in place.
  RemoveOtherSpellings(path);
  file.fd = fd;
  file.path = path;
  return kDosOk;
}

// Reads on until `count` bytes or the end, as one read may return less. kDosOk with `got` below
// `count` therefore means the end was reached; after an error `got` still tells how many bytes
// arrived.
int DosRead(DosFile& file, void* buffer, size_t count, size_t& got) {
  got = 0;
  if (int fault = TakeFault(FaultKind::kRead, file.path)) return fault;
  char* bytes = static_cast<char*>(buffer);
  while (got < count) {
    ssize_t n = read(file.fd, bytes + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EISDIR ? kDosAccessDenied : kDosReadFault;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return kDosOk;
}

int DosWrite(DosFile& file, const void* buffer, size_t count) {
  if (int fault = TakeFault(FaultKind::kWrite, file.path)) return fault;
  // Counted separately from kWrite, and not reached when a kWrite fault fires. The hook thus sees
  // two calls for a write that gets this far.
  int full_disk = TakeFault(FaultKind::kFullDisk, file.path);
  const char* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  // An injected full disk takes half the bytes, then refuses the rest.
  const size_t room = full_disk ? count / 2 : count;
  while (done < room) {
    ssize_t n = write(file.fd, bytes + done, room - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WriteError(errno);
    // No progress without an error would otherwise repeat this loop forever.
    if (n == 0) return kDosWriteFault;
    done += static_cast<size_t>(n);
  }
  // 0 when no fault fired, which is kDosOk. With one, a write of 101 bytes has put 50 in the file
  // before the error is returned.
  return full_disk;
}

int DosSeek(DosFile& file, uint64_t position) {
  // A larger value would turn negative in off_t. Seeking past the end is no error; the next read
  // there simply gets 0 bytes.
  if (position > static_cast<uint64_t>(LLONG_MAX)) return kDosReadFault;
  if (lseek(file.fd, static_cast<off_t>(position), SEEK_SET) < 0) return kDosReadFault;
  return kDosOk;
}

int DosFileSize(DosFile& file, uint64_t& size) {
  struct stat st;
  if (fstat(file.fd, &st) != 0) return kDosReadFault;
  size = static_cast<uint64_t>(st.st_size);
  return kDosOk;
}

int DosCommit(DosFile& file) {
  if (int fault = TakeFault(FaultKind::kCommit, file.path)) return fault;
  if (fsync(file.fd) == 0) return kDosOk;
  // Devices and pipes have nothing to commit.
  if (errno == EINVAL || errno == EROFS) return kDosOk;
  return kDosWriteFault;
}

int DosClose(DosFile& file) {
  if (file.fd < 0) return kDosOk;
  int result = close(file.fd);
  int err = errno;
  // Cleared even when close failed: Linux has released the number by then, and a second close
  // could hit a file opened since. It also makes a repeated DosClose harmless.
  file.fd = -1;
  if (result != 0 && (err == EIO || err == ENOSPC || err == EDQUOT)) return kDosWriteFault;
  return kDosOk;
}

int DosDelete(const std::string& path) {
  if (int fault = TakeFault(FaultKind::kDelete, path)) return fault;
  std::string name = ResolveExistingName(path);
  if (unlink(name.c_str()) != 0) return NameError(errno, name);
  return kDosOk;
}

int DosRename(const std::string& from, const std::string& to) {
  if (int fault = TakeFault(FaultKind::kRename, from)) return fault;
  std::string source = ResolveExistingName(from);
  struct stat st;
  // Checking the source first lets an ENOENT from rename be read as the target's missing
  // directory.
  if (lstat(source.c_str(), &st) != 0) return NameError(errno, source);
  if (rename(source.c_str(), to.c_str()) != 0) {
    int err = errno;
    if (err == ENOENT) return kDosPathNotFound;  // the source exists: the target's directory does not
    if (err == EEXIST || err == ENOTEMPTY) return kDosAccessDenied;
    return NameError(err, to);
  }
  // rename itself replaces a target of the same spelling; this removes those that differ in case.
  RemoveOtherSpellings(to);
  return kDosOk;
}

bool DosFileExists(const std::string& path) {
  struct stat st;
  return stat(ResolveExistingName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// The mode comes from stat or fstat, which follow links, so a link is reported as what it leads
// to. Sockets end up as kOther.
EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISFIFO(mode)) return EntryKind::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::kDevice;
  return EntryKind::kOther;
}

}  // namespace

EntryKind DosEntryKind(const std::string& path) {
  struct stat st;
  if (stat(ResolveExistingName(path).c_str(), &st) != 0) return EntryKind::kNone;
  return KindOf(st.st_mode);
}

EntryKind DosOpenedKind(DosFile& file) {
  struct stat st;
  if (fstat(file.fd, &st) != 0) return EntryKind::kNone;
  return KindOf(st.st_mode);
}

bool DosNameTaken(const std::string& path) {
  struct stat st;
  // lstat counts a link that leads nowhere as taken, while DosFileExists and DosEntryKind see
  // nothing there.
  return lstat(ResolveExistingName(path).c_str(), &st) == 0;
}

FileStamp DosFileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  // Anything but a regular file gives the default stamp, the same as a missing one.
  if (stat(ResolveExistingName(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.exists = true;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.nanoseconds = st.st_mtim.tv_nsec;
  return stamp;
}

bool SameFileStamp(const FileStamp& a, const FileStamp& b) {
  return a.exists == b.exists && a.size == b.size && a.seconds == b.seconds &&
         a.nanoseconds == b.nanoseconds;
}

void MustOpenRead(const std::string& path, DosFile& file) { MustSucceed(DosOpenRead(path, file), path); }

void MustOpenReadWrite(const std::string& path, DosFile& file) {
  MustSucceed(DosOpenReadWrite(path, file), path);
}

void MustCreate(const std::string& path, DosFile& file, bool private_file) {
  MustSucceed(DosCreate(path, file, private_file), path);
}

size_t MustRead(DosFile& file, void* buffer, size_t count) {
  size_t got = 0;
  MustSucceed(DosRead(file, buffer, count, got), file.path);
  return got;
}

// A file that ends before `count` bytes is an error here, whereas MustRead just returns the
// smaller number.
void MustReadExact(DosFile& file, void* buffer, size_t count) {
  if (MustRead(file, buffer, count) != count) RunTimeError(kDosReadFault, file.path);
}

void MustWrite(DosFile& file, const void* buffer, size_t count) {
  MustSucceed(DosWrite(file, buffer, count), file.path);
}

void MustWrite(DosFile& file, const std::string& bytes) { MustWrite(file, bytes.data(), bytes.size()); }

void MustSeek(DosFile& file, uint64_t position) { MustSucceed(DosSeek(file, position), file.path); }

uint64_t MustFileSize(DosFile& file) {
  uint64_t size = 0;
  MustSucceed(DosFileSize(file, size), file.path);
  return size;
}

void MustClose(DosFile& file) {
  const std::string path = file.path;
  MustSucceed(DosClose(file), path);
}

void MustDelete(const std::string& path) { MustSucceed(DosDelete(path), path); }

void MustRename(const std::string& from, const std::string& to) {
  MustSucceed(DosRename(from, to), from + " to " + to);
}

// One read for the size the file has, and one more that finds its end.
std::string MustReadUpTo(const std::string& path, size_t limit) {
  DosFile file;
  MustOpenRead(path, file);
  uint64_t size = MustFileSize(file);
  // A size of 1000 with a limit of 600 reserves 600 bytes, and the loop below does not run; with a
  // limit of 4096 it reserves 1000, and the loop's first read finds the end.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(size, limit)), '\0');
  size_t got = bytes.empty() ? 0 : MustRead(file, &bytes[0], bytes.size());
  // Drops the zero bytes left over when the file shrank after its size was taken.
  bytes.resize(got);
  // A file that grew since its size was taken is read on to the limit.
  char more[512];
  while (bytes.size() < limit) {
    size_t n = MustRead(file, more, std::min(sizeof more, limit - bytes.size()));
    if (n == 0) break;
    bytes.append(more, n);
  }
  MustClose(file);
  return bytes;
}

// Returns the error instead of reporting it. After a failed read `contents` keeps the chunks read
// so far, so callers must check the result first.
int DosReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  DosFile file;
  if (int err = DosOpenRead(path, file)) return err;
  char chunk[65536];
  for (;;) {
    size_t got = 0;
    if (int err = DosRead(file, chunk, sizeof chunk, got)) {
      DosClose(file);
      return err;
    }
    // The end shows as an empty read, so a 100-byte file takes two DosRead calls; count both when
    // placing a kRead fault.
    if (got == 0) break;
    contents.append(chunk, got);
  }
  return DosClose(file);
}

// Counting starts from now: 1 fails the next call of this kind, 0 or less disarms it. Each kind
// holds one fault, and a new one replaces it.
void InjectFault(FaultKind kind, int nth_call, int dos_error) {
  Fault& fault = g_faults[static_cast<int>(kind)];
  fault.countdown = nth_call > 0 ? nth_call : 0;
  fault.dos_error = dos_error;
}

void ClearFaults() {
  for (Fault& fault : g_faults) fault = Fault{};
  g_call_hook = nullptr;
}

void SetFileCallHook(FileCallHook hook) { g_call_hook = hook; }

// Lets file calls made outside these functions share the same hook and countdowns.
int TakeFileCallFault(FaultKind kind, const std::string& path) { return TakeFault(kind, path); }
