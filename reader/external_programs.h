// Finding files and programs, and running the editor and the packer.
#pragma once

#include <string>

std::string ExpandCommand(const std::string& command_template,
                          const std::string& first, const std::string& second);
// Runs a command line ("program args..."); true when the program started.
// When `exit_status` is given it receives the child's exit status.  Callers
// that hold the reply store open suspend it around the call.
bool RunCommand(const std::string& command_line, int* exit_status = nullptr);
void LocatePacketFile(std::string& name, bool& missing, bool report);
void LocateProgram(std::string& name, bool& missing);
// Start-up check of g_settings.editor and .packer; stops the program when
// either is missing.
void CheckEditorAndPacker();
