// What the FidoNet and the QWK packer share: the start, the failure path
// that keeps every reply, clearing the reply store once the output is safe,
// and running the packer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reader/packing/output_file.h"

// "Packing messages"; with no stored reply also "No messages to pack" and
// a pause, and then true (the caller goes back to the menu).
bool NothingToPack();

// "Nothing was packed: your replies are still stored." and the end of the
// program, before any output was made.
[[noreturn]] void StopWithNothingPacked();
// The half-written output is removed and the user told that the replies
// are still stored.  Callers then end the program.
void DiscardOutput(OutputFile& out);
// The output could not be written (`dos_error`): removes it, says so and
// ends with the run-time error report.
[[noreturn]] void AbandonPacking(OutputFile& out, int dos_error);

// Where a packer writes its output until the output is complete, in the
// FASTDRIVE directory: a run stopped part way leaves only this name, never
// a cut-off packet under a name fit for uploading.
std::string PackingTemporary();
// Gives the finished (closed) output its real name `path`; when that fails
// the output is removed and the program ends as AbandonPacking says.
void PutOutputInPlace(OutputFile& out, const std::string& path);
// Writes a whole output: `write_body` fills it under the packing temporary,
// and once it is complete and closed it gets its name `path`.  Any failure
// removes it, leaves every reply in the store, and ends the program.
void WriteWholeOutput(OutputFile& out, const std::string& path,
                      const std::function<void()>& write_body);

// The output `packed_path` is complete on disk: closes and deletes the
// reply file, deletes the packed reply text files, and saves the reading
// state.  Should any of it fail, the user is told where the replies are
// before the run-time error ends the program.
void ClearReplyStore(const std::vector<std::string>& packed_texts, const std::string& packed_path);

// "Compressing replies", runs PACKER on `archive_path` and `packed_path`,
// and ends the program.  Packing counts as done only when the packer
// started, ended with exit status 0 and left an archive that is new or
// changed; then the packed file is deleted and the user told what to
// upload.  Otherwise the packed file stays and `kept_lines` follow
// "ERROR in packing messages.".  With `keep_earlier`, an archive of that
// name left from an earlier packing is first kept under a name of its own.
[[noreturn]] void RunPackerAndEnd(const std::string& archive_path, const std::string& packed_path,
                                  const std::vector<std::string>& kept_lines,
                                  bool keep_earlier = false);
