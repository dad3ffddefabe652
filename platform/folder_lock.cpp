// The folder lock: flock() on a lock file, removed again by its holder.
#include "platform/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_fd = -1;
std::string g_path;

// True when `fd` is still the file at `path`: a holder that just removed
// it may leave us the lock on a file no longer in the folder.
bool StillThere(int fd, const std::string& path) {
  struct stat opened {}, named {};
  if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

FolderLock TakeFolderLock(const std::string& path) {
  if (g_fd >= 0) return FolderLock::kTaken;
  // A few rounds at most: each one lost means another holder removed the
  // file in between.
  for (int round = 0; round < 8; ++round) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FolderLock::kNoLockFile;
    int locked;
    do {
      locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      return held ? FolderLock::kHeldElsewhere : FolderLock::kNoLockFile;
    }
    if (StillThere(fd, path)) {
      g_fd = fd;
      g_path = path;
      return FolderLock::kTaken;
    }
    close(fd);
  }
  return FolderLock::kHeldElsewhere;
}

void ReleaseFolderLock() {
  if (g_fd < 0) return;
  unlink(g_path.c_str());
  close(g_fd);
  g_fd = -1;
  g_path.clear();
}
