// Stopping a piece of the program at a chosen file call, for the kill and
// fault-injection tests: either a forked child dies just before the call
// the way a killed program does, or the call fails (platform/dos_file.h's
// fault injection).  Both log the calls that change files, as
// "create EDIT.VMB", "write M002FA6B.VMB", "rename VMBSTATE.$$$", ...
//
//   std::vector<std::string> calls;
//   for (int k = 1; RunKilledAtCall(k, [] { WriteReadingState(ImportMark::kNone); }, calls); ++k) {
//     ... what a next start finds after a kill before calls.back() ...
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_file.h"

// Runs `body` in a forked child that dies just before its k-th call that
// changes a file (create, write, rename, delete).  `calls` receives the
// calls it made, the fatal one last.  True when the child died there,
// false when `body` ended before its k-th call (it must not crash).
bool RunKilledAtCall(int k, const std::function<void()>& body, std::vector<std::string>& calls);

// Runs `body` in-process with the n-th call of `kind` failing with `error`
// (a full disk fails the n-th write after storing half of it).  True when
// the run got that far.  `calls` receives the calls that change files up
// to the failing one, which comes last (an open or read too).
bool RunWithFault(FaultKind kind, int n, int error, const std::function<void()>& body,
                  std::vector<std::string>& calls);

// The name of a kind of file call as the logs write it ("write", "rename" ...).
const char* FaultKindName(FaultKind kind);
