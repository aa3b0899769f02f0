// The layers of src/: every #include names a header of the file's own layer or of a layer
// below it, and the Qt-free layers include no Qt header.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexilo::testing {
namespace {

namespace fs = std::filesystem;

// One row of the layer table. Rank limits which project headers a layer may include, and equal
// ranks may include each other, as settings and exports (both 5) can.
struct Layer {
  std::string_view folder;
  int rank;  // a layer includes ranks up to its own
  // Bars both Qt's own headers and headers of layers that are not Qt-free.
  bool qtFree;
};

// From the bottom up; the two programs sit on top, the console program without Qt.
constexpr std::array<Layer, 13> kLayers = {{
    {"platform", 0, true},
    {"engine", 1, true},
    {"persist", 2, true},
    {"report", 3, true},
    {"tools", 4, true},
    {"settings", 5, true},
    {"exports", 5, true},
    {"widgets", 6, false},
    {"dialogs", 7, false},
    {"browse", 8, false},
    {"desktop", 9, false},
    {"app", 10, false},
    {"cli", 10, true},
}};

// Matches the whole folder name, case-sensitively. The pointer refers into the static table, so it
// stays valid; an unknown folder gives null, which callers must test.
const Layer* LayerNamed(std::string_view folder) {
  for (const Layer& layer : kLayers)
    if (layer.folder == folder) return &layer;
  return nullptr;
}

// What is wrong with `includer` including `header` ("engine/host.h", "<QString>"), or nothing.
std::optional<std::string> IncludeProblem(std::string_view includer, std::string_view header) {
  const Layer* from = LayerNamed(includer);
  if (from == nullptr) return "file outside every layer";
  const bool system = header.front() == '<';
  // Drops the first and last character, so the header must arrive with both delimiters, at least
  // two characters long, as IncludedHeader returns it.
  const std::string_view name = header.substr(1, header.size() - 2);
  if (system) {
    const bool qt = name.starts_with("Q") || name.starts_with("qt") || name.starts_with("Qt");
    if (qt && from->qtFree) return "Qt header in a Qt-free layer";
    return std::nullopt;
  }
  // Only the part before the first slash picks the layer: "engine/query/callers.h" belongs to
  // engine.
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return "header named without its layer";
  const Layer* to = LayerNamed(name.substr(0, slash));
  if (to == nullptr) return "header of no layer";
  // This must come before the rank test: app and cli share rank 10, so ranks alone would let each
  // include the other.
  if (to->folder == "app" || to->folder == "cli") {
    if (to->folder != from->folder) return "a program's header";
    return std::nullopt;
  }
  if (to->rank > from->rank) return "header of a layer above";
  // With the present table only cli gets this far and fails: every other Qt-free layer ranks 5 or
  // less, below all Qt layers, so the rank test has already refused it.
  if (from->qtFree && !to->qtFree) return "Qt layer's header in a Qt-free layer";
  return std::nullopt;
}

TEST(IncludeOrder, RuleCases) {
  struct Case {
    std::string_view includer, header;
    bool allowed;
  };
  const Case cases[] = {
      {"engine", "\"platform/host_files.h\"", true},
      {"engine", "\"engine/query/callers.h\"", true},
      {"engine", "\"report/report_writer.h\"", false},
      {"report", "\"persist/anl_items.h\"", true},
      {"report", "<QString>", false},
      {"cli", "\"widgets/engine_text.h\"", false},
      {"cli", "\"settings/settings.h\"", true},
      {"widgets", "\"dialogs/about_box.h\"", false},
      {"dialogs", "\"widgets/window_utils.h\"", true},
      {"browse", "<QTreeWidget>", true},
      {"desktop", "\"cli/cli_app.h\"", false},
      {"platform", "<vector>", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!IncludeProblem(c.includer, c.header).has_value(), c.allowed)
        << c.includer << " including " << c.header;
}

// The header each #include line names, with its quotes or angle brackets.
std::optional<std::string> IncludedHeader(const std::string& line) {
  std::string_view text(line);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.starts_with("#include")) return std::nullopt;
  // Eight is the length of "#include".
  text.remove_prefix(8);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char close = text.front() == '<' ? '>' : '"';
  // The search starts at 1 because an opening quote is the same character as the closing one. For
  // "a.h" in quotes the end is 4, and five characters are returned; anything after them on the
  // line is dropped.
  const std::size_t end = text.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, end + 1));
}

// Problems are gathered over the whole tree and reported at the end, so one run lists every
// offending include with its file and line.
TEST(IncludeOrder, EveryIncludeOfTheSourcesKeepsTheLayers) {
  const fs::path src = fs::path(VEXILO_SOURCE_DIR) / "src";
  std::vector<std::string> problems;
  int includes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    // The first path component is the layer folder. A file lying directly in src gives its own
    // name instead, which matches no layer, so each of its includes is reported.
    const std::string layer = relative.begin()->string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::optional<std::string> header = IncludedHeader(line);
      if (!header) continue;
      ++includes;
      if (const auto problem = IncludeProblem(layer, *header))
        problems.push_back(relative.string() + ":" + std::to_string(number) + ": " + *header +
                           ": " + *problem);
    }
  }
  // Without this check, a tree with no matching files would pass with nothing examined.
  EXPECT_GT(includes, 0) << "no sources found under " << src;
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace vexilo::testing
