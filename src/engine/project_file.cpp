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

// A form's resource file as the form's line writes it: the extension's letter case follows.
std::string ResourceNameAsWritten(std::string_view formName) {
  const std::string ext = FileExt(formName);
  const std::string_view written = std::string_view(formName).substr(formName.size() - ext.size());
  return WithExtensionAsWritten(formName, written == ToUpperAscii(written) ? "FRX" : "frx");
}

// The host file layer looks for path as the project file wrote it first.
void RememberSpelling(const platform::HostFiles& files, const std::string& path,
                      const std::string& asWritten) {
  if (ToUpperAscii(asWritten) == path) files.RememberSpelling(path, asWritten);
}

std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string TooManyFilesText(int listed, int forms, int resources) {
  std::string text = "Too many files in project. The maximum is " + std::to_string(kMaxFiles) +
                     ", your project has " + std::to_string(listed);
  // The resource files count too, which a user who counts forms does not expect.
  if (resources > 0)
    text += " (" + Counted(forms, "form") + " with " + Counted(resources, ".FRX file") + ", " +
            Counted(listed - forms - resources, "other file") + ")";
  return text + ". Ignoring the extra files.";
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool ReadMakFile(Analysis& analysis, const std::string& makPath) {
  const platform::HostFiles& files = analysis.files();
  // Ended with its separator once, so that combining a name with it checks the directory once
  // rather than once per entry.
  const std::string dir = WithBackslash(files, FileDir(makPath));
  const std::string dirAsWritten = WithBackslash(files, FileDirAsWritten(makPath));
  analysis.ResetProject();
  analysis.Project.Title = FileBaseName(makPath);
  analysis.Project.HasTitle = false;
  analysis.Project.IconForm.clear();

  SourceReader reader;
  std::string error;
  const bool opened = reader.Open(files, makPath, &error);
  int listed = 0;  // file lines plus the resource files found beside forms
  int forms = 0;
  int resources = 0;
  bool firstLine = true;
  while (opened && !reader.AtEnd()) {
    std::string_view line = reader.ReadLine();
    // An editor's byte-order mark is no part of the first name.
    if (firstLine && line.starts_with(kUtf8ByteOrderMark))
      line.remove_prefix(kUtf8ByteOrderMark.size());
    firstLine = false;
    if (line.find('=') != std::string_view::npos) {
      // From the first settings line on, every line is a setting.
      ApplySetting(analysis.Project, line);
      while (!reader.AtEnd()) ApplySetting(analysis.Project, reader.ReadLine());
      break;
    }
    if (line.empty()) continue;
    const std::string name(line);
    const std::string path = CombinePath(files, dir, name);
    RememberSpelling(files, path, CombinePathAsWritten(files, dirAsWritten, name));
    analysis.AddFile(path);
    ++listed;
    if (ToUpperAscii(FileExt(name)) == "FRM") {
      ++forms;
      const std::string frx = CombinePath(files, dir, ChangeExt(name, "frx"));
      RememberSpelling(files, frx,
                       CombinePathAsWritten(files, dirAsWritten, ResourceNameAsWritten(name)));
      if (FileExists(files, frx)) {
        analysis.AddFile(frx);
        ++listed;
        ++resources;
      }
    }
  }

  if (!opened) {
    analysis.host().ShowMessage(
        Message{"Cannot open '" + files.ShownPath(makPath) + "': " + error});
  } else if (listed > kMaxFiles) {
    analysis.host().ShowMessage(
        Message{TooManyFilesText(listed, forms, resources), MessageIcon::Exclamation});
  }
  analysis.host().SetCounter(Counter::AllFiles, analysis.NumFiles);
  analysis.host().SetProjectTitle(analysis.Project.Title);
  return opened;
}

}  // namespace vexilo
