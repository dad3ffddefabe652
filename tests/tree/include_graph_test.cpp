// The tree's include lines: no include cycle between modules, no include of
// a higher layer; and the checks themselves, on small trees made here.
#include "tests/tree/include_graph.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class IncludeGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vemba-tree-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A source file that includes `headers`.
  void Write(const std::string& file, const std::vector<std::string>& headers) {
    fs::create_directories(fs::path(root_ / file).parent_path());
    std::ofstream out(root_ / file);
    out << "// " << file << "\n#pragma once\n#include <vector>\n";
    for (const std::string& header : headers) out << "#include \"" << header << "\"\n";
    out << "int f();\n";
  }

  void WriteText(const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }

  fs::path root_;
};

TEST_F(IncludeGraphTest, EveryCycleOfATreeIsFound) {
  // Two modules through their .cpp files.
  Write("lib/a.h", {});
  Write("lib/a.cpp", {"lib/a.h", "lib/b.h"});
  Write("lib/b.h", {});
  Write("lib/b.cpp", {"lib/b.h", "lib/a.h"});
  // Three modules, headers and a .cpp mixed.
  Write("lib/c.h", {"lib/d.h"});
  Write("lib/d.h", {"lib/e.h"});
  Write("lib/e.h", {});
  Write("lib/e.cpp", {"lib/c.h"});
  // Across folders, one of the includes unused by the code (it still counts).
  Write("other/p.h", {"lib/q.h"});
  Write("lib/q.h", {});
  Write("lib/q.cpp", {"other/p.h"});
  // Not cycles: a module using one of a cycle, a header of no module here,
  // a file including its own header.
  Write("lib/g.cpp", {"lib/a.h", "lib/missing.h", "vterm.h"});
  Write("lib/f.h", {});
  Write("lib/f.cpp", {"lib/f.h"});

  const ModuleGraph graph = ReadModuleGraph(root_, {"lib", "other"});
  EXPECT_EQ(Lines(FindIncludeCycles(graph)),
            "lib/a -> lib/b -> lib/a\n"
            "lib/c -> lib/d -> lib/e -> lib/c\n"
            "lib/q -> other/p -> lib/q\n");
}

TEST_F(IncludeGraphTest, ATreeOfOneWayIncludesHasNoCycle) {
  // A diamond and a chain: shared use is no cycle.
  Write("lib/top.cpp", {"lib/left.h", "lib/right.h"});
  Write("lib/left.h", {"lib/base.h"});
  Write("lib/right.cpp", {"lib/right.h", "lib/base.h"});
  Write("lib/right.h", {});
  Write("lib/base.h", {});
  Write("lib/base.cpp", {"lib/base.h", "lib/leaf.h"});
  Write("lib/leaf.h", {});
  // An include with blanks counts; one in a comment or with angle brackets
  // does not.
  WriteText("lib/spaced.h", "  #  include \"lib/leaf.h\"\n");
  WriteText("lib/leaf.cpp", "// #include \"lib/spaced.h\"\n#include <lib/spaced.h>\n");
  const ModuleGraph graph = ReadModuleGraph(root_, {"lib"});
  EXPECT_EQ(Lines(FindIncludeCycles(graph)), "");
  EXPECT_EQ(graph.uses.at("lib/top"), (std::set<std::string>{"lib/left", "lib/right"}));
  EXPECT_EQ(graph.uses.at("lib/spaced"), std::set<std::string>{"lib/leaf"});
  EXPECT_EQ(graph.uses.at("lib/leaf"), std::set<std::string>{});
}

TEST_F(IncludeGraphTest, AnIncludeOfAHigherLayerIsFound) {
  Write("low/y.h", {});
  Write("low/y.cpp", {"low/y.h", "high/x.h"});  // upward
  Write("high/x.h", {"low/y.h"});                // downward: allowed
  Write("high/x.cpp", {"high/x.h", "side/z.h"});  // a folder not allowed
  Write("side/z.h", {});
  Write("low/main.cpp", {"high/x.h"});  // a program may use every layer
  const std::vector<LayerRule> rules = ParseLayerRules("side: low: high:low");
  EXPECT_EQ(Lines(FindUpwardIncludes(ReadModuleGraph(root_, {"low", "high", "side"}), rules)),
            "low/y.cpp includes high/x.h: low may use only low\n"
            "high/x.cpp includes side/z.h: high may use only high low\n");
}

// The tree itself, read with the layer rules the build defines.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rules_ = ParseLayerRules(VEMBA_LAYER_RULES);
    std::vector<std::string> folders;
    for (const LayerRule& rule : rules_) folders.push_back(rule.folder);
    graph_ = ReadModuleGraph(VEMBA_SOURCE_DIR, folders);
    // The tree was read: a use the reader's console has.
    ASSERT_EQ(graph_.uses.count("reader/console"), 1u);
    ASSERT_EQ(graph_.uses.at("reader/console").count("reader/reader_state"), 1u);
  }

  std::vector<LayerRule> rules_;
  ModuleGraph graph_;
};

TEST_F(TreeTest, HasNoIncludeCycleBetweenModules) {
  EXPECT_EQ(Lines(FindIncludeCycles(graph_)), "");
}

TEST_F(TreeTest, NoIncludeReachesAHigherLayer) {
  EXPECT_EQ(Lines(FindUpwardIncludes(graph_, rules_)), "");
}

}  // namespace
