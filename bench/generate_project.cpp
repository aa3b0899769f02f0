// vexilo-bench-gen: writes a synthetic Visual Basic 3 project for timing the analysis.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/project_generator.h"

namespace {

// Reads the command line into generation options, has the project written and prints where it is
// and how big. Options are applied in the order given, so a later one replaces what an earlier
// named size has set. The exit code is 0 on success or help, 1 when generation fails and 2 for a
// wrong command line.
constexpr const char* kUsage =
    "Usage: vexilo-bench-gen [--size medium|max] [--files N] [--lines L] [--seed S] --out DIR\n"
    "\n"
    "Writes DIR/BENCH.MAK with N files (forms, GLOBAL.BAS, modules) of about L source lines\n"
    "in all. The same options always give the same bytes. --size medium is 60 files and\n"
    "100 000 lines, --size max 250 files and 1 300 000 lines; later options override it.\n";

// The whole text has to be a decimal number of at least min: 12x is refused because end stops at
// the x, and empty text because end never moves. *value is left alone on failure.
bool ParseNumber(const char* text, long long min, long long* value) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < min) return false;
  *value = v;
  return true;
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "vexilo-bench-gen: %s\n\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vexilo::bench::GenOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Apart from help each option takes a value, so the value is fetched before the name is looked
    // at.
    if (i + 1 >= argc) return Fail(arg + " needs a value");
    const char* value = argv[++i];
    long long n = 0;
    if (arg == "--size") {
      if (!vexilo::bench::ApplyNamedSize(value, &options))
        return Fail("unknown size '" + std::string(value) + "'");
    } else if (arg == "--files") {
      if (!ParseNumber(value, 3, &n) || n > 9999)
        return Fail("--files takes a number from 3 to 9999");
      options.files = static_cast<int>(n);
    } else if (arg == "--lines") {
      if (!ParseNumber(value, 1, &n)) return Fail("--lines takes a positive number");
      options.lines = n;
    } else if (arg == "--seed") {
      if (!ParseNumber(value, 0, &n)) return Fail("--seed takes a number");
      // The minimum of 0 above means the conversion to unsigned keeps the value.
      options.seed = static_cast<uint64_t>(n);
    } else if (arg == "--out") {
      options.outDir = value;
    } else {
      return Fail("unknown option '" + arg + "'");
    }
  }
  // Checked only after the loop, since --out may stand anywhere.
  if (options.outDir.empty()) return Fail("--out is required");
  vexilo::bench::GenResult result;
  std::string error;
  if (!vexilo::bench::GenerateProject(options, &result, &error)) {
    std::fprintf(stderr, "vexilo-bench-gen: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d files, %lld bytes\n", result.makPath.c_str(), result.files,
              static_cast<long long>(result.bytes));
  return 0;
}
