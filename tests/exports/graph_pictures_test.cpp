// The site's graph pictures on the demo: the file graph and one call graph per page, every
// node's link naming a page of the site and an anchor that page has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "exports/graph_pictures.h"
#include "exports/site_names.h"
#include "exports/site_writer.h"
#include "support/recording_host.h"
#include "support/temp_project.h"

namespace vexilo::exports {
namespace {

namespace fs = std::filesystem;

TEST(GraphPictures, EveryNodeOfTheSitePicturesLinksToAPageAndAnchorOfIt) {
  testing::RecordingHost host;
  platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
  Analysis a(host, files);
  a.ProjectPath = VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK";
  ASSERT_TRUE(ReadMakFile(a, a.ProjectPath) &&
              Analyze(a, nullptr, RunDepth::Complete) == OpenResult::Completed);
  testing::TempProject site;
  SiteOptions options;
  options.pictures = GraphPictures(a, options.codePage);
  SiteResult result;
  std::string error;
  ASSERT_TRUE(WriteSite(a, site.dir().string(), options, &result, &error)) << error;
  EXPECT_TRUE(result.problems.empty());

  int pictures = 0, links = 0;
  const std::string attribute = "xlink:href=\"";
  for (const auto& entry : fs::directory_iterator(site.dir())) {
    if (entry.path().extension() != ".svg" ||
        entry.path().filename().string().find("picture") != std::string::npos)
      continue;
    ++pictures;
    const std::string svg = testing::ReadAll(entry.path());
    for (std::size_t at = svg.find(attribute); at != std::string::npos;
         at = svg.find(attribute, at + 1)) {
      ++links;
      const std::size_t start = at + attribute.size();
      const std::string href = svg.substr(start, svg.find('"', start) - start);
      const std::size_t hash = href.find('#');
      const fs::path page = site.dir() / href.substr(0, hash);
      ASSERT_TRUE(fs::exists(page)) << entry.path() << " links to " << href;
      if (hash != std::string::npos) {
        EXPECT_NE(testing::ReadAll(page).find("id=\"" + href.substr(hash + 1) + "\""),
                  std::string::npos)
            << href;
      }
    }
  }
  // The file graph and a call graph for each of the 8 Basic files saved as text.
  EXPECT_EQ(pictures, 9);
  EXPECT_TRUE(fs::exists(site.dir() / kFileGraphPicture));
  EXPECT_GT(links, 80);
}

}  // namespace
}  // namespace vexilo::exports
