// File services as the DOS programs saw them: names are case-insensitive
// (an existing entry that matches a name regardless of case is taken), every
// failure is a DOS error number, and Must* variants end the program with the
// run-time error report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DosFile {
  int fd = -1;
  std::string path;  // the path as opened
  bool IsOpen() const { return fd >= 0; }
};

// The name of an existing directory entry: `path` itself when it exists,
// else the one entry of its directory whose name matches it regardless of
// case, else `path` unchanged.
std::string ResolveExistingName(const std::string& path);

// Each returns 0 or a DOS error number.
int DosOpenRead(const std::string& path, DosFile& file);
int DosOpenReadWrite(const std::string& path, DosFile& file);
// Creates (or truncates) the file; an existing entry matching the name
// regardless of case is replaced, and the file gets the exact name given.
// `private_file` creates it readable by its owner only.
int DosCreate(const std::string& path, DosFile& file, bool private_file = false);
// Reads up to `count` bytes; `got` receives the number read (0 at the end).
int DosRead(DosFile& file, void* buffer, size_t count, size_t& got);
// Writes all `count` bytes or fails (a short write is a full disk: 101).
int DosWrite(DosFile& file, const void* buffer, size_t count);
int DosSeek(DosFile& file, uint64_t position);
int DosFileSize(DosFile& file, uint64_t& size);
// Flushes to disk what was written (used before a file is trusted).
int DosCommit(DosFile& file);
int DosClose(DosFile& file);
int DosDelete(const std::string& path);
int DosRename(const std::string& from, const std::string& to);
bool DosFileExists(const std::string& path);  // a regular file

// What a directory entry is, a symbolic link followed to what it names.
enum class EntryKind { kNone, kFile, kDirectory, kFifo, kDevice, kOther };
// The entry of that name regardless of case (kNone when there is none).
EntryKind DosEntryKind(const std::string& path);
// What an open file is.
EntryKind DosOpenedKind(DosFile& file);
// True when any directory entry (file, directory, link) has this name,
// regardless of case.
bool DosNameTaken(const std::string& path);

// What tells one state of a file from another: whether it is there (a
// regular file), its size and its modification time.
struct FileStamp {
  bool exists = false;
  uint64_t size = 0;
  int64_t seconds = 0;
  long nanoseconds = 0;
};
FileStamp DosFileStamp(const std::string& path);
bool SameFileStamp(const FileStamp& a, const FileStamp& b);

// The same, ending the program with the run-time error report on failure.
void MustOpenRead(const std::string& path, DosFile& file);
void MustOpenReadWrite(const std::string& path, DosFile& file);
void MustCreate(const std::string& path, DosFile& file, bool private_file = false);
size_t MustRead(DosFile& file, void* buffer, size_t count);  // returns bytes read
void MustReadExact(DosFile& file, void* buffer, size_t count); // short read: 100
void MustWrite(DosFile& file, const void* buffer, size_t count);
void MustWrite(DosFile& file, const std::string& bytes);
void MustSeek(DosFile& file, uint64_t position);
uint64_t MustFileSize(DosFile& file);
void MustClose(DosFile& file);
void MustDelete(const std::string& path);
void MustRename(const std::string& from, const std::string& to);

// Whole-file helpers for small files.
int DosReadWholeFile(const std::string& path, std::string& contents);
// The file's first `limit` bytes (all of it when shorter); a failure ends
// the program with the run-time error report.
std::string MustReadUpTo(const std::string& path, size_t limit);

// --- Fault injection for tests -----------------------------------------
// The n-th call (1-based, counted from now) of the given kind fails with
// `dos_error`; 0 turns injection off.  Counting covers every file.
// kFullDisk counts writes like kWrite, but its failing write stores the
// first half of its bytes before it fails, as a disk that fills up does.
// kCommit is the flush of a file to disk (DosCommit).
enum class FaultKind { kWrite, kCreate, kRename, kDelete, kOpen, kRead, kFullDisk, kCommit };
void InjectFault(FaultKind kind, int nth_call, int dos_error);
void ClearFaults();

// Called at the start of every call that a fault can fail (a write also
// reports kFullDisk), with the path it works on, before anything happens.
// Tests stop a forked program there the way a kill would, or count calls.
// nullptr turns it off, and so does ClearFaults.
using FileCallHook = void (*)(FaultKind kind, const std::string& path);
void SetFileCallHook(FileCallHook hook);
// The start of such a call for file services built on these ones: the
// hook sees it, and the result is the injected error or 0.
int TakeFileCallFault(FaultKind kind, const std::string& path);
