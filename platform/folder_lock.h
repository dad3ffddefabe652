// The lock that keeps a second reader out of a folder where one runs: a
// file locked for as long as the reader runs.  The system drops the lock
// however the process ends, so a file left by a killed reader is simply
// taken over.
#pragma once

#include <string>

enum class FolderLock { kTaken, kHeldElsewhere, kNoLockFile };

// Locks the file at `path`, creating it.  kHeldElsewhere when another
// process holds it; kNoLockFile when the file cannot be made (a folder
// that cannot be written), in which case nothing is locked.
FolderLock TakeFolderLock(const std::string& path);
// Removes the lock file and drops the lock, when this process holds one.
void ReleaseFolderLock();
