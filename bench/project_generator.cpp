// Writing a planned project to disk, one file at a time.
#include "bench/project_generator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bench/project_plan.h"
#include "bench/source_writer.h"

namespace vexilo::bench {
namespace {

// Binary mode matters because the texts already carry "\r\n": text mode on Windows would turn each
// into "\r\r\n". An existing file of the same name is truncated.
bool WriteWhole(const std::string& path, const std::string& text, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed even after a short write, so the handle is released on that path too. The
  // result counts because buffered bytes may reach the disk, and fail, only here.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) *error = "cannot write " + path + ": " + std::strerror(errno);
  return written && closed;
}

bool GenerateIdentifiersHeavy(const GenOptions& options, GenResult* result, std::string* error) {
  const std::string dir = options.outDir + "/";
  *result = GenResult{dir + "BENCH.MAK", 2, 0};
  if (!WriteWhole(result->makPath, "DIMS.BAS\r\nONELINE.BAS\r\n", error)) return false;
  std::string text;
  // Numbering starts at 1, so lines = 3 gives "Dim v1", "Dim v2" and "Dim v3".
  for (int64_t i = 1; i <= options.lines; ++i) text += "Dim v" + std::to_string(i) + "\r\n";
  if (!WriteWhole(dir + "DIMS.BAS", text, error)) return false;
  result->bytes += static_cast<int64_t>(text.size());
  // Three bytes a name, as a machine-written declaration of the same few names over and over.
  text = "Dim ";
  for (int64_t i = 0; i < options.names; ++i) {
    // The letters wrap after 26, so name 27 is "a" again.
    if (i > 0) text += ", ";
    text += static_cast<char>('a' + i % 26);
  }
  text += "\r\n";
  if (!WriteWhole(dir + "ONELINE.BAS", text, error)) return false;
  result->bytes += static_cast<int64_t>(text.size());
  return true;
}

}  // namespace

// Only the fields listed under a name are set. The seed, outDir and whatever else the caller put
// in options stay as they were.
bool ApplyNamedSize(const std::string& name, GenOptions* options) {
  if (name == "medium") {
    options->files = 60;
    options->lines = 100000;
  } else if (name == "max") {
    options->files = 250;
    options->lines = 1300000;
  } else if (name == "identifiers-heavy") {
    options->identifiersHeavy = true;
    options->files = 2;
    options->lines = 300000;
    options->names = 3000000;
  } else {
    return false;
  }
  return true;
}

bool GenerateProject(const GenOptions& options, GenResult* result, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  if (ec) {
    *error = "cannot create " + options.outDir + ": " + ec.message();
    return false;
  }
  // This branch ignores seed and files, and its result reports two files.
  if (options.identifiersHeavy) return GenerateIdentifiersHeavy(options, result, error);
  const ProjectPlan plan = PlanProject(options.files, options.lines, options.seed);
  const std::string dir = options.outDir + "/";
  *result = GenResult{dir + "BENCH.MAK", static_cast<int>(plan.files.size()), 0};
  if (!WriteWhole(result->makPath, ProjectFileText(plan), error)) return false;
  // Each text is built, written and dropped before the next, so one source file is in memory at a
  // time. After a failure the files already written stay on disk and bytes covers just those.
  for (std::size_t f = 0; f < plan.files.size(); ++f) {
    const std::string text = SourceFileText(plan, static_cast<int>(f), options.seed);
    if (!WriteWhole(dir + plan.files[f].fileName, text, error)) return false;
    result->bytes += static_cast<int64_t>(text.size());
  }
  return true;
}

}  // namespace vexilo::bench
