// The HTML site written from analysed projects: where each link leads, the anchors it needs,
// procedure headings and marks, escaping, decoding, safe names, pictures, and the failures
// that lose nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "exports/site_names.h"
#include "exports/site_writer.h"
#include "platform/source_code_page.h"
#include "support/analysis_fixture.h"
#include "support/frx_samples.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::exports {
namespace {

namespace fs = std::filesystem;

// A fixture project analysed and its site written into a directory of its own.
class FixtureSite : public ::testing::Test {
 protected:
  FixtureSite()
      : files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}), a(host, files) {}

  void Write(const std::string& project, const SiteOptions& options = {}) {
    ASSERT_EQ(OpenProject(a, project, nullptr), OpenResult::Completed);
    std::string error;
    ASSERT_TRUE(WriteSite(a, Dir(), options, &result, &error)) << error;
  }
  std::string Dir() const { return out.Path("site"); }
  std::string Page(const std::string& fileName) const {
    return testing::ReadAll(Dir() + "/" + FilePage(a, query::FileNamed(a, fileName)));
  }
  std::string Contains(const std::string& page, const std::string& text) const {
    return page.find(text) != std::string::npos ? std::string() : "missing: " + text;
  }

  testing::RecordingHost host;
  platform::HostFiles files;
  Analysis a;
  testing::TempProject out;
  SiteResult result;
};

constexpr const char* kHypertext = VEXILO_FIXTURES_DIR "/hypertext/HYPER.MAK";

// Each kind of hypertext link: its colour class, its destination, and no link where the
// viewer has none (a local shadowing a global, a private procedure of another module).
TEST_F(FixtureSite, WordsLinkWhereTheViewerFollowsThem) {
  Write(kHypertext);
  const std::string links = Page("LINKS.BAS");
  for (const char* expected : {
           "<a class=\"k0\" href=\"2-links-bas.html#proc-Helper\" title=\"Sub Helper\">Helper</a>",
           "<a class=\"k1\" href=\"3-other-bas.html#proc-ShowReport\"",
           "<a class=\"k2\" href=\"1-globals-bas.html#decl-gettickcount\"",
           "<a class=\"k3\" href=\"1-globals-bas.html#decl-title\"",
           "<a class=\"k4\" href=\"2-links-bas.html#decl-total\"",
           "    Counter = n</span>",
       })
    EXPECT_EQ(Contains(links, expected), "");
  EXPECT_EQ(links.find("Secret</a>"), std::string::npos);
  // Bump has no local Counter: there the word is the global one.
  const std::string bump = links.substr(links.find("id=\"proc-Bump\""));
  EXPECT_EQ(Contains(bump, "<a class=\"k3\" href=\"1-globals-bas.html#decl-counter\""), "");
}

// The anchor of a declared name sits on the line that declares it; texts are escaped.
TEST_F(FixtureSite, DeclaredNamesHaveAnchorsOnTheirLines) {
  Write(kHypertext);
  const std::string globals = Page("GLOBALS.BAS");
  EXPECT_EQ(Contains(globals,
                     "<span class=\"l\" id=\"line-4\"><span id=\"decl-title\"></span>"
                     "Global Const TITLE = &quot;Q&amp;A&quot;</span>"),
            "");
  EXPECT_EQ(Contains(globals,
                     "<span class=\"l\" id=\"line-5\"><span "
                     "id=\"decl-gettickcount\"></span>Declare Function"),
            "");
}

// A form's lines are counted after its description, as phase 1 counts them, so a
// procedure's DeclLine is the anchor of its header; the controls link to their events.
TEST_F(FixtureSite, FormLinesCountAsPhaseOneCountsThem) {
  Write(kHypertext);
  const std::string viewer = Page("VIEWER.FRM");
  EXPECT_EQ(Contains(viewer, "id=\"line-1\">Option Explicit</span>"), "");
  const ProcRecord& click = a.Procs[query::ProcNamed(a, "cmdGo_Click")];
  EXPECT_EQ(Contains(viewer, "id=\"line-" + std::to_string(click.DeclLine) +
                                 "\">Sub cmdGo_Click ()</span>"),
            "");
  EXPECT_EQ(Contains(viewer,
                     "<td class=\"control\"><a href=\"4-viewer-frm.html#proc-cmdGo_Click\">"
                     "cmdGo</a></td><td>CommandButton</td><td>1</td>"),
            "");
}

// Headings: kind, complexity, the verdict with its chain as links; dead ones marked.
TEST_F(FixtureSite, ProcedureHeadingsGiveVerdictsAndCalls) {
  Write(kHypertext);
  const std::string links = Page("LINKS.BAS");
  const std::string fact = links.substr(links.find("id=\"proc-Fact\""));
  EXPECT_EQ(Contains(fact,
                     "<h2><span class=\"kind\">Function</span> Fact</h2>\n"
                     "<p class=\"facts\">Complexity: 2 &middot; Dead: No</p>\n"
                     "<p class=\"verdict\">Alive through: <a "
                     "href=\"4-viewer-frm.html#proc-cmdGo_Click\">cmdGo_Click</a> "
                     "(VIEWER.FRM) \u2192 <a href=\"2-links-bas.html#proc-Fact\">Fact</a> "
                     "(LINKS.BAS)</p>"),
            "");
  const std::string other = Page("OTHER.BAS");
  EXPECT_EQ(Contains(other,
                     "<section class=\"proc dead\" id=\"proc-Secret\">\n"
                     "<h2><span class=\"kind\">Private Sub</span> Secret <span "
                     "class=\"badge\">dead</span></h2>"),
            "");
  EXPECT_EQ(Contains(other, "<p class=\"verdict\">Dead: never called</p>"), "");
}

// The call-tree page lists each procedure's direct callees as links to their own entries.
TEST_F(FixtureSite, CallTreeListsDirectCalleesOnly) {
  Write(kHypertext);
  const std::string tree = testing::ReadAll(Dir() + "/" + kCallTreePage);
  const auto entry = [&](const char* name) {
    return "#t" + std::to_string(query::ProcNamed(a, name));
  };
  EXPECT_EQ(
      Contains(tree, "\">cmdGo_Click</a></dt>\n<dd><a href=\"" + entry("Fact") +
                         "\">Fact</a>, <a href=\"" + entry("UseAll") + "\">UseAll</a>, <a href=\"" +
                         entry("Refresh") + "\">Refresh</a></dd>"),
      "");
  EXPECT_EQ(Contains(tree, "\">Fact</a></dt>\n<dd>no calls</dd>"), "");
}

TEST_F(FixtureSite, SourcesAreDecodedFromTheChosenCodePage) {
  const std::string project = VEXILO_FIXTURES_DIR "/shift_jis/JAPAN.MAK";
  SiteOptions japanese;
  japanese.codePage = 932;
  Write(project, japanese);
  const std::string source = testing::ReadAll(VEXILO_FIXTURES_DIR "/shift_jis/KEISAN.BAS");
  const std::size_t start = source.find("Global Const");
  const std::string line = source.substr(start, source.find('=', start) - start);
  EXPECT_EQ(Contains(Page("KEISAN.BAS"), platform::DecodeToUtf8(932, line)), "");
}

// A form's resource pictures are written beside the pages and shown on the form's page.
TEST_F(FixtureSite, FormPicturesAreWrittenBesideThePages) {
  Write(VEXILO_FIXTURES_DIR "/browse_files/FILES.MAK");
  const std::string panel = Page("PANEL.FRM");
  const std::string stem = PageStem(a, query::FileNamed(a, "PANEL.FRM"));
  const std::string picture = stem + "-picture-1.ico";
  EXPECT_TRUE(fs::is_regular_file(Dir() + "/" + picture));
  EXPECT_EQ(Contains(panel, "<li><a href=\"" + picture + "\"><img src=\"" + picture + "\""), "");
}

// Bitmaps and icons are written as stored; a metafile becomes SVG, which every browser draws.
TEST_F(FixtureSite, MetafilesBecomeSvg) {
  testing::TempProject pictures;
  Write(testing::WritePicturesProject(pictures, testing::MakePicturesFrx()));
  EXPECT_EQ(testing::ReadAll(Dir() + "/1-pics-frm-picture-1.ico"), testing::SampleIcon());
  EXPECT_EQ(testing::ReadAll(Dir() + "/1-pics-frm-picture-2.bmp"), testing::SampleBitmap());
  EXPECT_NE(testing::ReadAll(Dir() + "/1-pics-frm-picture-3.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(Contains(Page("PICS.FRM"),
                     "<img src=\"1-pics-frm-picture-3.svg\" alt=\"\"> "
                     "PICS.FRX: 3. imgChart.Picture"),
            "");
}

// The index: the counters given, the file list, and the problem report with its names linked.
TEST_F(FixtureSite, IndexLinksTheProblemReportsNames) {
  SiteOptions options;
  options.counters = {{"Files", "4"}, {"Source <size>", "1 kB"}};
  Write(kHypertext, options);
  const std::string index = testing::ReadAll(Dir() + "/" + kIndexPage);
  EXPECT_EQ(Contains(index, "<tr><th>Source &lt;size&gt;</th><td>1 kB</td></tr>"), "");
  EXPECT_EQ(Contains(index, "<p class=\"title\">Title: Hypertext Fixture</p>"), "");
  EXPECT_EQ(Contains(index,
                     "<tr><td><a href=\"3-other-bas.html#proc-Secret\">Secret</a></td>"
                     "<td><a href=\"3-other-bas.html\">OTHER.BAS</a></td></tr>"),
            "");
  // No graph pictures without a picture writer, so no link to them.
  EXPECT_EQ(index.find(kFileGraphPicture), std::string::npos);
}

// The picture writer is handed the site's directory; a failure is passed over with its text.
TEST_F(FixtureSite, ThePictureWriterIsCalledAndLinked) {
  SiteOptions options;
  std::string given;
  options.pictures = [&given](const std::string& dir, std::string* /*error*/) {
    given = dir;
    return true;
  };
  Write(kHypertext, options);
  EXPECT_EQ(given, Dir());
  EXPECT_EQ(Contains(testing::ReadAll(Dir() + "/" + kIndexPage),
                     std::string("<a href=\"") + kFileGraphPicture + "\">"),
            "");
  EXPECT_EQ(Contains(Page("LINKS.BAS"), "<a href=\"calls-2-links-bas.svg\">Call graph</a>"), "");
}

TEST_F(FixtureSite, ADirectoryThatCannotBeMadeIsRefused) {
  ASSERT_EQ(OpenProject(a, kHypertext, nullptr), OpenResult::Completed);
  const std::string blocker = out.Write("FILE", "x");
  std::string error;
  EXPECT_FALSE(WriteSite(a, blocker + "/site", {}, &result, &error));
  EXPECT_TRUE(error.starts_with("Cannot create directory '" + blocker + "/site': ")) << error;
}

class SourceSite : public testing::AnalysisTest {
 protected:
  std::string WriteSiteOf(const std::string& name, const std::string& source) {
    project.Write(name, source);
    EXPECT_TRUE(AnalyzeFully(name + "\n"));
    std::string error;
    EXPECT_TRUE(WriteSite(a, project.Path("site"), {}, &result, &error)) << error;
    return testing::ReadAll(project.Path("site") + "/" + FilePage(a, 1));
  }
  SiteResult result;
};

// Markup in the sources stays text: a comment or a string cannot open a tag.
TEST_F(SourceSite, MarkupInTheSourcesIsEscaped) {
  const std::string page =
      WriteSiteOf("MARKUP.BAS",
                  "' <script>alert('x')</script> & more\nSub Main ()\n  MsgBox \"<b>\"\nEnd Sub\n");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("&#39; &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; more"),
            std::string::npos);
  EXPECT_NE(page.find("MsgBox &quot;&lt;b&gt;&quot;"), std::string::npos);
}

// A mutual recursion is marked both ways; a call into it from outside is not.
TEST_F(SourceSite, OnlyCallsOnACycleAreRecursive) {
  WriteSiteOf(
      "CYCLE.BAS",
      "Sub Main ()\n  Ping\nEnd Sub\nSub Ping ()\n  Pong\nEnd Sub\nSub Pong ()\n  Ping\nEnd Sub\n");
  const std::string tree = testing::ReadAll(project.Path("site") + "/" + kCallTreePage);
  const auto entry = [&](const char* name) {
    const std::string at = "<dt id=\"t" + std::to_string(P(name)) + "\">";
    const std::size_t start = tree.find(at);
    return tree.substr(start, tree.find("</dd>", start) - start);
  };
  EXPECT_EQ(entry("Main").find("recursive"), std::string::npos);
  EXPECT_NE(entry("Ping").find("Pong</a> &lt;recursive call&gt;"), std::string::npos);
  EXPECT_NE(entry("Pong").find("Ping</a> &lt;recursive call&gt;"), std::string::npos);
}

// A source gone after the analysis: its page says so, the rest of the site is written.
TEST_F(SourceSite, ASourceThatCannotBeReadLosesOnlyItsText) {
  project.Write("GONE.BAS", "Sub Main ()\nEnd Sub\n");
  ASSERT_TRUE(AnalyzeFully("GONE.BAS\n"));
  fs::remove(project.Path("GONE.BAS"));
  std::string error;
  ASSERT_TRUE(WriteSite(a, project.Path("site"), {}, &result, &error)) << error;
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_TRUE(result.problems[0].starts_with("Cannot read file '")) << result.problems[0];
  const std::string page = testing::ReadAll(project.Path("site") + "/" + FilePage(a, 1));
  EXPECT_NE(page.find("<p class=\"missing\">"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(project.Path("site") + "/" + kIndexPage));
}

// Page names keep only what every file system takes, and the index keeps them apart.
TEST(SiteNamesTest, PageNamesAreSafeAndDistinct) {
  testing::RecordingHost host;
  const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  Analysis a(host, files);
  struct Case {
    const char* path;
    const char* stem;
  };
  const Case cases[] = {
      {"C:\\APP\\MAIN.FRM", "1-main-frm"},     {"C:\\APP\\MY FORM.FRM", "2-my-form-frm"},
      {"C:\\APP\\..\\A<B>&.BAS", "3-a-b-bas"}, {"C:\\APP\\\xC4RGER.BAS", "4-rger-bas"},
      {"C:\\OTHER\\MAIN.FRM", "5-main-frm"},
  };
  for (const Case& c : cases) a.AddFile(c.path);
  for (int32_t f = 1; f <= a.NumFiles; ++f)
    EXPECT_EQ(PageStem(a, f), cases[f - 1].stem) << cases[f - 1].path;
  EXPECT_EQ(NameAnchor("decl-",
                       "a\xE9"
                       "b"),
            "decl-a-E9b");
  EXPECT_EQ(DeclAnchor(" Total "), "decl-total");
}

}  // namespace
}  // namespace vexilo::exports
