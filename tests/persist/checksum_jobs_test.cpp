// Checksums summed ahead on worker threads agree with those summed on the caller's thread.
#include "persist/checksum_jobs.h"

#include <gtest/gtest.h>

#include <string>

#include "persist/anl_items.h"
#include "persist/part_checksum.h"

namespace vexilo::persist {
namespace {

uint32_t Summed(const std::string& text, const ChecksumJobs::Span& span) {
  const std::string_view all(text);
  return PartChecksum(all.substr(span.start, span.checkAt - span.start),
                      all.substr(span.afterCheck, span.end - span.afterCheck), span.chunk);
}

TEST(ChecksumJobsTest, SumsAheadAndOnRequestAgree) {
  std::string text;
  for (int k = 0; k < 20000; ++k) text += static_cast<char>('a' + k * 7 % 26);
  std::vector<ChecksumJobs::Span> spans;
  for (std::size_t at = 0; at + 1000 <= text.size(); at += 1000)
    spans.push_back({at, at + 400, at + 409, at + 1000});
  // Spans summed in chunks, each chunk a job: one long, one shorter than a chunk, one empty.
  spans.push_back({11, 9000, 9015, 20000, 1024});
  spans.push_back({7, 300, 309, 900, 1024});
  spans.push_back({9, 9, 9, 9, 1024});
  const ChecksumJobs::Span elsewhere{5, 10, 20, 30};
  const ChecksumJobs::Span outside{100, 200, 300, text.size() + 1};
  for (const int threads : {1, 4}) {
    ChecksumJobs jobs;
    jobs.Start(text, spans, threads);
    // Asked for in reverse, so some are waited for and some summed on the spot.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      EXPECT_TRUE(jobs.Holds(text, *span, Summed(text, *span))) << threads;
      EXPECT_FALSE(jobs.Holds(text, *span, Summed(text, *span) + 1)) << threads;
    }
    // A span of the same start but other bounds is summed afresh.
    ChecksumJobs::Span shifted = spans[3];
    shifted.end -= 1;
    EXPECT_TRUE(jobs.Holds(text, shifted, Summed(text, shifted)));
    EXPECT_TRUE(jobs.Holds(text, elsewhere, Summed(text, elsewhere)));
    EXPECT_FALSE(jobs.Holds(text, outside, 0));
  }
}

}  // namespace
}  // namespace vexilo::persist
