// The packing list of the project archive packer: the project's files as candidates, chosen
// by what the analysis knows of them, and the files the user adds. Every entry is the file's
// full path as it is on disk, so that an archiver on this platform finds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "platform/host_files.h"

namespace vexilo::tools {

struct PackEntry {
  std::string path;  // the host file layer's resolved path
  bool selected = false;
};

// Whether a project file is packed unless the user says otherwise: once phase 1 has run, a
// Basic file or an FRX file; before that, a file whose extension is FRM, FRX, BAS, TXT or GLB.
bool PackedByDefault(const Analysis& analysis, int32_t fileIdx);

class PackingList {
 public:
  // files must outlive the list.
  explicit PackingList(const platform::HostFiles& files) : files_(&files) {}

  // The project's files in the main window's order, then the project file itself, selected.
  void FillFromProject(const Analysis& analysis);

  // Adds a file, selected, unless an entry with its path is already there. A file with the
  // extension LST is read instead: each line names a file relative to the list's own
  // directory. False with a message when a list file cannot be read; what it named before is
  // kept.
  bool Add(std::string_view path, std::string* error);

  const std::vector<PackEntry>& entries() const { return entries_; }
  void SetSelected(std::size_t index, bool selected);
  // The selected entries' paths, in list order.
  std::vector<std::string> SelectedPaths() const;

 private:
  // The full path of the file as it is on disk.
  std::string OnDisk(std::string_view path) const;
  bool AddListFile(const std::string& listPath, int depth, std::string* error);
  void AddFile(std::string path, bool selected);

  const platform::HostFiles* files_;
  std::vector<PackEntry> entries_;
};

}  // namespace vexilo::tools
