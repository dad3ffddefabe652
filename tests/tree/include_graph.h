// The include lines of the project's sources as a graph of modules, and the
// two rules the tree keeps: no include reaches a layer above its own, and no
// two modules include each other, directly or through others.
//
// A module is a .cpp and its .h, named by their path without the extension
// ("reader/console"); it uses the module of every project header that one
// of its two files includes ("#include "reader/reader_state.h"").
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct IncludeLine {
  std::string file;    // "reader/console.cpp"
  std::string header;  // "reader/reader_state.h"
};

struct ModuleGraph {
  std::vector<IncludeLine> includes;  // every include of a project header
  std::map<std::string, std::set<std::string>> uses;  // module -> the modules it uses
};

// Reads the .cpp and .h files of each folder of `folders` under `root`
// (each folder alone, not the ones below it).  A header counts as the
// project's when it lies in one of those folders.
ModuleGraph ReadModuleGraph(const std::string& root, const std::vector<std::string>& folders);

// Each include cycle once, as the modules along it back to the first:
// "a -> b -> a".  Modules that include each other through several cycles
// are reported by one of them.
std::vector<std::string> FindIncludeCycles(const ModuleGraph& graph);

// A folder and the folders besides itself its files may include.
struct LayerRule {
  std::string folder;
  std::vector<std::string> allowed;
};
// Parses rules written "folder:allowed,allowed folder:allowed ...".
std::vector<LayerRule> ParseLayerRules(const std::string& text);
// Every include of a header outside the folders its file's rule allows,
// as "file includes header: folder may use only ...".  A main.cpp is a
// program, above every layer; a file of a folder without a rule is not
// checked.
std::vector<std::string> FindUpwardIncludes(const ModuleGraph& graph,
                                            const std::vector<LayerRule>& rules);
