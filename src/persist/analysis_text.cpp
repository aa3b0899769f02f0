// Reading the analysis file in pieces.
#include "persist/analysis_text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/ordered_jobs.h"
#include "platform/host_files.h"
#include "platform/regular_file.h"

namespace vexilo::persist {
namespace {

constexpr int64_t kPieceBytes = 1 << 20;

}  // namespace

bool ReadAnalysisText(const platform::HostFiles& files, const std::string& path, int jobs,
                      AnalysisText* text, std::string* error) {
  *text = AnalysisText();
  platform::RegularFileReader file;
  if (!files.OpenFile(path, &file, error)) return false;
  const int64_t size = file.Size();
  try {
    text->bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size) + 1);
  } catch (const std::bad_alloc&) {
    *error = std::strerror(ENOMEM);
    return false;
  }
  const int64_t pieces = std::max<int64_t>((size + kPieceBytes - 1) / kPieceBytes, 1);
  std::vector<int64_t> got(static_cast<std::size_t>(pieces), 0);
  std::vector<std::string> errors(static_cast<std::size_t>(pieces));
  std::atomic<int64_t> next{0};
  const auto work = [&] {
    for (int64_t k; (k = next++) < pieces;) {
      const int64_t from = k * kPieceBytes;
      got[k] = file.ReadAt(from, text->bytes.get() + from, std::min(kPieceBytes, size - from),
                           &errors[k]);
    }
  };
  std::vector<std::thread> workers;
  const int64_t useful = UsefulThreads(jobs, pieces, size);
  try {
    for (int64_t w = 1; w < useful; ++w) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the caller reads what they leave.
  }
  work();
  for (std::thread& worker : workers) worker.join();
  // The text ends at the first piece that came back short, as a file that shrank ends.
  int64_t length = 0;
  for (int64_t k = 0; k < pieces; ++k) {
    if (got[k] < 0) {
      *text = AnalysisText();
      *error = errors[k];
      return false;
    }
    length += got[k];
    if (got[k] < std::min(kPieceBytes, size - k * kPieceBytes)) break;
  }
  text->size = static_cast<std::size_t>(length);
  text->bytes[text->size] = '\0';  // ended as a string's text is
  return true;
}

}  // namespace vexilo::persist
