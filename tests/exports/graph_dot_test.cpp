// The graphs: golden DOT for the demo, pictures drawn by Graphviz and read back, the labels'
// escaping, and the refusal of a whole-project call graph too large to read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/tables.h"
#include "exports/graph_dot.h"
#include "exports/graph_render.h"
#include "support/analysis_fixture.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::exports {
namespace {

namespace fs = std::filesystem;

// The demo project is analysed in the constructor, where gtest's ASSERT macros cannot be used
// because they return from the function. The outcome is therefore kept in `completed`, and each
// test asserts it before it reads the analysis.
class DemoGraphTest : public ::testing::Test {
 protected:
  DemoGraphTest()
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {
    a.ProjectPath = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
    // The second step runs only if the project file could be read; if either fails, `completed` is
    // false.
    completed = ReadMakFile(a, a.ProjectPath) &&
                Analyze(a, nullptr, RunDepth::Complete) == OpenResult::Completed;
  }

  // Compares with tests/exports/expected/NAME; VEXILO_UPDATE_EXPECTED=1 writes it instead.
  static void ExpectGolden(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(VEXILO_SOURCE_DIR) / "tests/exports/expected" / name;
    // Only the variable's presence is tested, so even an empty value rewrites the golden files.
    if (std::getenv("VEXILO_UPDATE_EXPECTED") != nullptr) {
      fs::create_directories(path.parent_path());
      // The temporary stream is closed at the end of this statement, so the comparison below reads
      // the complete new file. Binary mode keeps the line ends as the exporter wrote them.
      std::ofstream(path, std::ios::binary) << text;
    }
    EXPECT_EQ(text, testing::ReadAll(path)) << name;
  }

  // The order of these members matters: `a` is constructed from `host` and `files`, and members
  // are initialised in the order they are declared.
  testing::RecordingHost host;
  platform::HostFiles files;
  Analysis a;
  bool completed = false;
};

// The number of nodes a drawn SVG holds, and whether each has its table id.
int SvgNodes(const std::string& svg) {
  int nodes = 0;
  for (std::size_t at = svg.find("class=\"node\""); at != std::string::npos;
       at = svg.find("class=\"node\"", at + 1))
    ++nodes;
  return nodes;
}

// Counts the attribute lists that open with an id. A node statement with another attribute first
// would be missed, and an edge with a leading id would be counted, so this depends on the order in
// which the exporter writes attributes.
int DotNodes(const std::string& dot) {
  int nodes = 0;
  for (std::size_t at = dot.find(" [id="); at != std::string::npos; at = dot.find(" [id=", at + 1))
    ++nodes;
  return nodes;
}

TEST_F(DemoGraphTest, GoldenDot) {
  ASSERT_TRUE(completed);
  ExpectGolden("demo_files.dot", FileGraphDot(a));
  // File 0 asks for the call graph of the whole project; file numbers start at 1.
  ExpectGolden("demo_calls.dot", CallGraphDot(a, 0));
  // One file's graph: its callers and callees in other files as boundary nodes.
  ExpectGolden("demo_calls_ADDRBOOK.dot", CallGraphDot(a, query::FileNamed(a, "ADDRBOOK.BAS")));
}

TEST_F(DemoGraphTest, DrawnSvgHoldsEveryNodeUnderItsTableId) {
  ASSERT_TRUE(completed);
  const std::string dots[] = {FileGraphDot(a), CallGraphDot(a, 0),
                              CallGraphDot(a, query::FileNamed(a, "CARDFORM.FRM"))};
  // The DOT text and the SVG drawn from it are counted independently, so a node lost or added in
  // drawing shows as a difference.
  for (const std::string& dot : dots) {
    std::string svg, error;
    ASSERT_TRUE(RenderGraph(dot, GraphFormat::Svg, &svg, &error)) << error;
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
    EXPECT_EQ(SvgNodes(svg), DotNodes(dot));
  }
  std::string svg, error;
  ASSERT_TRUE(RenderGraph(FileGraphDot(a), GraphFormat::Svg, &svg, &error));
  // Every file but the two form resource files, each findable by its id.
  EXPECT_EQ(SvgNodes(svg), a.NumFiles - 2);
  const int32_t mainForm = query::FileNamed(a, "MAINFORM.FRM");
  EXPECT_NE(svg.find("<g id=\"" + FileNodeId(mainForm) + "\" class=\"node\">"), std::string::npos);
}

TEST_F(DemoGraphTest, PngIsDrawnAndDotPassesThrough) {
  ASSERT_TRUE(completed);
  const std::string dot = FileGraphDot(a);
  std::string out, error;
  ASSERT_TRUE(RenderGraph(dot, GraphFormat::Png, &out, &error)) << error;
  // The hex escape ends after 89 because P is not a hex digit, so the signature needs no split
  // literal.
  EXPECT_TRUE(out.starts_with("\x89PNG"));
  ASSERT_TRUE(RenderGraph(dot, GraphFormat::Dot, &out, &error));
  // `out` still held the PNG before this call, so equality also shows that the old content is
  // replaced and not appended to.
  EXPECT_EQ(out, dot);
}

TEST(GraphRender, TextThatIsNoGraphIsRefusedWithGraphvizMessage) {
  std::string out, error;
  EXPECT_FALSE(RenderGraph("digraph { a -> ", GraphFormat::Svg, &out, &error));
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
  EXPECT_TRUE(out.empty());
}

TEST(GraphDot, LabelsAreEscapedAndSurviveDrawing) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  // These literals are escaped once more for C++: the text C:\VB\A.BAS must come out with each
  // backslash doubled. A CR LF pair and a lone LF both become one backslash followed by n, which
  // DOT reads as a line break.
  const Case cases[] = {
      {"PLAIN.BAS", "\"PLAIN.BAS\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\VB\\A.BAS", "\"C:\\\\VB\\\\A.BAS\""},
      {"two\r\nlines\nthree", "\"two\\nlines\\nthree\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(DotQuoted(c.text), c.quoted) << c.text;
  std::string svg, error;
  const std::string dot = "digraph { n [label=" + DotQuoted("a \"b\" \\c\nd<e>&") + "]; }";
  ASSERT_TRUE(RenderGraph(dot, GraphFormat::Svg, &svg, &error)) << error;
  // The newline in the label splits it into two text elements, so each half is looked for by
  // itself, with the quotes, angle brackets and ampersand as XML entities.
  EXPECT_NE(svg.find(">a &quot;b&quot; \\c</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">d&lt;e&gt;&amp;</text>"), std::string::npos) << svg;
}

TEST(GraphDot, NodeIdsNameTheirTableEntries) {
  EXPECT_EQ(FileOfNodeId(FileNodeId(12)), 12);
  EXPECT_EQ(ProcOfNodeId(ProcNodeId(7)), 7);
  // No digits, a trailing letter, another prefix, a negative number and an empty string all give
  // 0, which can mean "no file" because the table starts at 1.
  for (const char* id : {"file", "file1x", "proc3", "node1", "file-2", "", "file0"})
    EXPECT_EQ(FileOfNodeId(id), 0) << id;
  EXPECT_EQ(ProcOfNodeId("file3"), 0);
}

class LargeGraphTest : public testing::AnalysisTest {};

// Modules that each use a global of every other: 26 × 25 Needs edges.
TEST_F(LargeGraphTest, FilesNeededByManyLoseTheirEdgesToTheirCount) {
  constexpr int kModules = 26;
  std::string mak;
  for (int m = 0; m < kModules; ++m) {
    const std::string name = "M" + std::to_string(m);
    std::string source =
        "Option Explicit\nGlobal g" + name + " As Integer\nSub Use" + name + " ()\n";
    // Each module gets 25 assignments, such as gM0 = gM1, so every module is needed by the 25
    // others and there are 650 edges before any are left out.
    for (int other = 0; other < kModules; ++other)
      if (other != m) source += "  g" + name + " = gM" + std::to_string(other) + "\n";
    project.Write(name + ".BAS", source + "End Sub\n");
    mak += name + ".BAS\n";
  }
  ASSERT_TRUE(AnalyzeFully(mak));
  const std::string dot = FileGraphDot(a);
  std::size_t edges = 0, hubs = 0;
  for (std::size_t at = dot.find(" -> "); at != std::string::npos; at = dot.find(" -> ", at + 1))
    ++edges;
  for (std::size_t at = dot.find("(needed by 25 files)"); at != std::string::npos;
       at = dot.find("(needed by 25 files)", at + 1))
    ++hubs;
  // Every hub takes its 25 edges away: as few hubs as bring the edges under the limit.
  EXPECT_EQ(edges, kModules * (kModules - 1) - hubs * (kModules - 1));
  // Together these two lines pin the number of hubs: the edges fit the limit, but giving back the
  // 25 edges of a single hub would exceed it.
  EXPECT_LE(edges, kMaxDrawnEdges);
  EXPECT_GT(edges + kModules - 1, kMaxDrawnEdges);
  EXPECT_NE(dot.find("label=\"The edges into files marked with a count are left out.\""),
            std::string::npos);
  std::string svg, error;
  EXPECT_TRUE(RenderGraph(dot, GraphFormat::Svg, &svg, &error)) << error;
}

using LargeCallGraphTest = LargeGraphTest;

TEST_F(LargeCallGraphTest, TheWholeProjectIsRefusedAboveAReadableSizeButOneFileIsNot) {
  std::string source = "Option Explicit\n";
  // The loop includes its upper bound, which makes 401 procedures, just one more than the limit.
  for (int k = 0; k <= kMaxReadableCallGraph; ++k)
    source += "Sub P" + std::to_string(k) + " ()\nEnd Sub\n";
  AnalyzeSource("MANY.BAS", source);
  std::string refusal;
  EXPECT_FALSE(CallGraphReadable(a, 0, &refusal));
  // The numbers are spelled out in the expected text, so a change of kMaxReadableCallGraph needs a
  // change here too.
  EXPECT_EQ(refusal,
            "The project has 401 procedures: a call graph of more than 400 cannot be read in one "
            "picture. Draw the call graph of one file instead.");
  // The file holds the same 401 procedures, so what decides is that one file was asked for, not
  // the size.
  EXPECT_TRUE(CallGraphReadable(a, query::FileNamed(a, "MANY.BAS"), &refusal));
}

}  // namespace
}  // namespace vexilo::exports
