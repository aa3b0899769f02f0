// Reading the project file.
#include "engine/project_file.h"

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/phase1/source_reader.h"
#include "engine/text_utils.h"

namespace vexilo {
namespace {

void ApplySetting(ProjectRecord& project, std::string_view line) {
  const std::size_t eq = line.find('=');
  const std::string key = ToLowerAscii(line.substr(0, eq));
  std::string value =
      eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
  // Values are written in quotes; the reader drops the first and last character regardless.
  if (value.size() >= 2) value = value.substr(1, value.size() - 2);
  if (key == "title") {
    project.HasTitle = true;
    project.Title = value;
  } else if (key == "iconform") {
    project.IconForm = value;
  }
}

}  // namespace

bool ReadMakFile(Analysis& analysis, const std::string& makPath) {
  const platform::HostFiles& files = analysis.files();
  const std::string dir = FileDir(makPath);
  analysis.ResetProject();
  analysis.Project.Title = FileBaseName(makPath);
  analysis.Project.HasTitle = false;
  analysis.Project.IconForm.clear();

  SourceReader reader;
  std::string error;
  const bool opened = reader.Open(files, makPath, &error);
  int listed = 0;  // file lines plus the resource files found beside forms
  while (opened && !reader.AtEnd()) {
    const std::string_view line = reader.ReadLine();
    if (line.find('=') != std::string_view::npos) {
      // From the first settings line on, every line is a setting.
      ApplySetting(analysis.Project, line);
      while (!reader.AtEnd()) ApplySetting(analysis.Project, reader.ReadLine());
      break;
    }
    if (line.empty()) continue;
    const std::string name(line);
    analysis.AddFile(CombinePath(files, dir, name));
    ++listed;
    if (ToUpperAscii(FileExt(name)) == "FRM") {
      const std::string frx = CombinePath(files, dir, ChangeExt(name, "frx"));
      if (FileExists(files, frx)) {
        analysis.AddFile(frx);
        ++listed;
      }
    }
  }

  if (!opened) {
    analysis.host().ShowMessage(
        Message{"Cannot open '" + files.ShownPath(makPath) + "': " + error});
  } else if (listed > kMaxFiles) {
    analysis.host().ShowMessage(Message{"Too many files in project. The maximum is " +
                                            std::to_string(kMaxFiles) + ", your project has " +
                                            std::to_string(listed) + ". Ignoring the extra files.",
                                        MessageIcon::Exclamation});
  }
  analysis.host().SetCounter(Counter::AllFiles, analysis.NumFiles);
  analysis.host().SetProjectTitle(analysis.Project.Title);
  return opened;
}

}  // namespace vexilo
