// The inspector's view of one companion resource file: its items numbered from 1, each with
// the control property that refers to it, its picture kind and size, and, when the file stops
// being items before its end, one closing line saying from where. The window and the console
// program show the same lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "platform/host_files.h"
#include "tools/frx_reader.h"

namespace vexilo::tools {

struct FrxInspection {
  std::string fileName;            // without directory, as the window's caption shows it
  std::vector<FrxItem> items;      // the non-empty items; number k is items[k - 1]
  std::vector<std::string> lines;  // one per item, then the stop line when there is one
  int64_t stopOffset = -1;         // where the file stopped being items; -1: read to its end
};

// Reads and lists the companion file at path; owners come from every control of analysis
// (none without one). False, with the system's error text, when the file cannot be read.
bool InspectFrxFile(const platform::HostFiles& files, const Analysis* analysis,
                    std::string_view path, FrxInspection* inspection, std::string* error);

// The property that refers to the item at offset of companion file fileName: the first
// control whose companion file has that name (ignoring case) and whose offset is that one,
// as display name + "." + property; empty when none does.
std::string FrxOwnerText(const Analysis& analysis, std::string_view fileName, int64_t offset);

// "N. owner<TAB>kind<TAB>count bytes".
std::string FrxItemLine(int number, std::string_view owner, PictureKind kind, std::size_t count);
// The closing line of a file that is not items from offset on.
std::string FrxStopLine(int64_t offset);

// The file extension an extracted item gets by its kind: "bmp", "wmf", "ico" or "bin".
const char* FrxItemExtension(PictureKind kind);

}  // namespace vexilo::tools
