// Reading the include lines of the tree into a graph of modules, and finding
// its include cycles and its includes that go upward.
#include "tests/tree/include_graph.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Only a dot after the last slash starts an extension: "lib/a.cpp" gives "lib/a", while
// "v1.2/notes" comes back whole because its dot belongs to the folder.
std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsSource(const fs::path& path) {
  return path.extension() == ".cpp" || path.extension() == ".h";
}

// The files of `folder` (not of the folders below it), as paths from the
// root, in sorted order.
std::vector<std::string> SourcesOf(const fs::path& root, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code passed, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, error)) {
    if (entry.is_regular_file() && IsSource(entry.path()))
      files.push_back(folder + "/" + entry.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps the order of the graph's include lines, and so
  // of the upward reports, the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// The header of an include line with quotes: `#include "reader/console.h"`,
// blanks allowed around the "#"; "" for any other line.
std::string QuotedInclude(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(" \t", at + 1);
  // This matches a prefix only, but "#include_next" still drops out below, since the next
  // character that is not blank must be a quote.
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || line[at] != '"') return "";
  const size_t end = line.find('"', at + 1);
  return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

// Lines are read as plain text with no preprocessing, so an include inside an #if branch counts
// whichever way the condition goes.
std::vector<std::string> IncludedHeaders(const fs::path& file) {
  std::vector<std::string> headers;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::string header = QuotedInclude(line);
    if (!header.empty()) headers.push_back(header);
  }
  return headers;
}

// The shortest way from `start` back to itself through modules of
// `component` only.
std::vector<std::string> ShortestCycle(const ModuleGraph& graph, const std::string& start,
                                       const std::set<std::string>& component) {
  // Records the module from which each one was first reached. It doubles as the visited set, so a
  // module enters the queue once and the search ends.
  std::map<std::string, std::string> came_from;
  std::deque<std::string> queue{start};
  while (!queue.empty()) {
    const std::string at = queue.front();
    queue.pop_front();
    const auto used = graph.uses.find(at);
    if (used == graph.uses.end()) continue;
    for (const std::string& next : used->second) {
      if (component.count(next) == 0) continue;
      if (next == start) {
        std::vector<std::string> cycle{start};
        // Walks back from the module that closes the cycle, then turns the tail round: for c -> d
        // -> e -> c it collects c, e, d, reverses to c, d, e and adds the last c.
        for (std::string back = at; back != start; back = came_from[back]) cycle.push_back(back);
        std::reverse(cycle.begin() + 1, cycle.end());
        cycle.push_back(start);
        return cycle;
      }
      if (came_from.count(next) == 0) {
        came_from[next] = at;
        queue.push_back(next);
      }
    }
  }
  return {};
}

// The strongly connected components of more than one module (Tarjan).
std::vector<std::set<std::string>> TangledComponents(const ModuleGraph& graph) {
  // `index` is the order of first visit; `low` is the smallest index a module is known to reach
  // through modules still on the stack.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::set<std::string>> components;
  int next_index = 0;
  // A std::function, so that the lambda can call itself; the recursion goes as deep as the chain
  // of uses it follows.
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    index[module] = low[module] = next_index++;
    stack.push_back(module);
    on_stack.insert(module);
    const auto used = graph.uses.find(module);
    if (used != graph.uses.end()) {
      for (const std::string& next : used->second) {
        if (index.count(next) == 0) {
          visit(next);
          low[module] = std::min(low[module], low[next]);
        } else if (on_stack.count(next) != 0) {
          low[module] = std::min(low[module], index[next]);
        }
      }
    }
    // Equal values mark the first visited module of a component, and its members are what lies on
    // the stack from it upward. With a -> b -> a, b gets low 0 from a and stays; back in a, 0
    // equals 0 and both are popped.
    if (low[module] != index[module]) return;
    std::set<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      component.insert(member);
    } while (member != module);
    // A module alone is no cycle: ReadModuleGraph never records a module as using itself.
    if (component.size() > 1) components.push_back(component);
  };
  for (const auto& entry : graph.uses) {
    if (index.count(entry.first) == 0) visit(entry.first);
  }
  return components;
}

// The slash is part of the nine characters compared, so "low/main.cpp" is a program but
// "low/domain.cpp" is not.
bool IsProgram(const std::string& file) {
  return file == "main.cpp" || (file.size() > 9 && file.compare(file.size() - 9, 9, "/main.cpp") == 0);
}

}  // namespace

ModuleGraph ReadModuleGraph(const std::string& root, const std::vector<std::string>& folders) {
  ModuleGraph graph;
  std::vector<std::string> files;
  std::set<std::string> project_files;
  for (const std::string& folder : folders) {
    // All folders are listed before any include is judged, because a file may include a header
    // from a folder that comes later.
    for (const std::string& file : SourcesOf(root, folder)) {
      files.push_back(file);
      project_files.insert(file);
    }
  }
  for (const std::string& file : files) {
    const std::string module = WithoutExtension(file);
    // Creates the entry even when nothing is used, so every module is a key of `uses`.
    graph.uses[module];
    for (const std::string& header : IncludedHeaders(fs::path(root) / file)) {
      // The header must be spelled as its path from the root; one written relative to the
      // including file does not match.
      if (project_files.count(header) == 0) continue;
      graph.includes.push_back({file, header});
      const std::string used = WithoutExtension(header);
      // A .cpp including its own header stays in `includes` but adds no use, which would otherwise
      // be a cycle of one.
      if (used != module) graph.uses[module].insert(used);
    }
  }
  return graph;
}

std::vector<std::string> FindIncludeCycles(const ModuleGraph& graph) {
  std::vector<std::string> cycles;
  for (const std::set<std::string>& component : TangledComponents(graph)) {
    std::ostringstream text;
    // Starting from the alphabetically first member makes the text independent of the visiting
    // order, as in "lib/q -> other/p -> lib/q".
    const std::vector<std::string> cycle = ShortestCycle(graph, *component.begin(), component);
    for (size_t k = 0; k < cycle.size(); ++k) text << (k ? " -> " : "") << cycle[k];
    cycles.push_back(text.str());
  }
  std::sort(cycles.begin(), cycles.end());
  return cycles;
}

std::vector<LayerRule> ParseLayerRules(const std::string& text) {
  std::vector<LayerRule> rules;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    LayerRule rule;
    const size_t colon = word.find(':');
    // Without a colon the whole word is the folder and nothing else is allowed, the same as
    // "low:".
    rule.folder = word.substr(0, colon);
    std::istringstream allowed(colon == std::string::npos ? "" : word.substr(colon + 1));
    for (std::string folder; std::getline(allowed, folder, ',');) {
      if (!folder.empty()) rule.allowed.push_back(folder);
    }
    rules.push_back(rule);
  }
  return rules;
}

std::vector<std::string> FindUpwardIncludes(const ModuleGraph& graph,
                                            const std::vector<LayerRule>& rules) {
  std::vector<std::string> upward;
  for (const IncludeLine& include : graph.includes) {
    if (IsProgram(include.file)) continue;
    const std::string folder = FolderOf(include.file);
    // If a folder has several rules, the first one counts.
    const auto rule = std::find_if(rules.begin(), rules.end(),
                                   [&](const LayerRule& r) { return r.folder == folder; });
    if (rule == rules.end()) continue;
    const std::string used = FolderOf(include.header);
    // Folders are compared whole, so allowing "lib" does not allow "lib/sub".
    if (used == folder ||
        std::find(rule->allowed.begin(), rule->allowed.end(), used) != rule->allowed.end())
      continue;
    std::string allowed = folder;
    for (const std::string& other : rule->allowed) allowed += " " + other;
    upward.push_back(include.file + " includes " + include.header + ": " + folder +
                     " may use only " + allowed);
  }
  return upward;
}
