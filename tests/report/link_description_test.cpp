// What the hypertext view says about the link under the pointer: the kind and name of a
// procedure, a declaration with its ampersands as written, and another file.
#include <gtest/gtest.h>

#include "engine/analysis_driver.h"
#include "engine/query/hypertext_segments.h"
#include "report/link_description.h"
#include "support/analysis_fixture.h"

namespace vexilo::testing {
namespace {

class LinkDescriptionTest : public AnalysisTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(OpenProject(a, VEXILO_FIXTURES_DIR "/hypertext/HYPER.MAK", nullptr),
              OpenResult::Completed);
  }

  // The texts for the first link of that word in the procedure.
  report::LinkDescription Describe(const std::string& proc, const std::string& word) {
    query::SegmentTable table;
    std::string error;
    EXPECT_TRUE(query::BuildSegments(a, P(proc), "", &table, &error)) << error;
    for (const query::LinkSegment& s : table.segments)
      if (s.text == word) return report::DescribeLink(a, s, a.Procs[P(proc)].FileIdx);
    ADD_FAILURE() << "no link " << word << " in " << proc;
    return {};
  }
};

TEST_F(LinkDescriptionTest, ProceduresAndDeclarationsAreDescribedWithTheirFile) {
  struct Case {
    const char* proc;
    const char* word;
    const char* description;
    const char* file;
  };
  for (const Case& c : std::vector<Case>{
           {"UseAll", "Helper", "Sub Helper", ""},
           {"UseAll", "ShowReport", "Sub ShowReport", "File: OTHER.BAS"},
           {"UseAll", "GetTickCount", "Function GetTickCount", "File: USER"},
           {"UseAll", "TITLE", "Global Const TITLE = \"Q&A\"", "File: GLOBALS.BAS"},
           {"UseAll", "LIMIT", "Const LIMIT = 10", ""},
           {"UseAll", "Total", "Dim Total As Long", ""},
           {"Bump", "Counter", "Global Counter As Integer", "File: GLOBALS.BAS"},
           {"cmdGo_Click", "Refresh", "Private Sub Refresh", ""},
           {"cmdGo_Click", "Fact", "Function Fact", "File: LINKS.BAS"},
       }) {
    const report::LinkDescription texts = Describe(c.proc, c.word);
    EXPECT_EQ(texts.description, c.description) << c.word;
    EXPECT_EQ(texts.file, c.file) << c.word;
  }
  query::LinkSegment marked;
  EXPECT_EQ(report::DescribeLink(a, marked, 1).description, "");
}

}  // namespace
}  // namespace vexilo::testing
