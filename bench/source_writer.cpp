// The project file and the source files: form descriptions with nested controls,
// declarations sections, and procedures with the comments VB programmers put around them.
#include "bench/source_writer.h"

#include <algorithm>

#include "bench/body_writer.h"

namespace vexilo::bench {
namespace {

std::string Crlf(std::string_view line) {
  return std::string(line) + "\r\n";
}

// "   Caption         =   value" as the form designer writes properties.
std::string Property(const std::string& name, const std::string& value) {
  // Short names are padded to 16 columns, so "Caption" gets nine spaces before the equals sign. A
  // name of 16 characters or more still gets one space.
  std::string line = name;
  line.resize(std::max<std::size_t>(16, name.size() + 1), ' ');
  return line + "=   " + value;
}

void Properties(SourceText& out, int level,
                const std::vector<std::pair<std::string, std::string>>& props) {
  // The indent is three spaces a level and is built here, so the lines go out with level 0.
  const std::string indent(static_cast<std::size_t>(level) * 3, ' ');
  for (const auto& [name, value] : props) out.Line(0, indent + Property(name, value));
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Writes the opening line and the properties but no End. The caller adds it, since a Frame must
// stay open for the controls nested in it. The properties are listed alphabetically, so a new one
// belongs at its place in that order.
void WriteControl(SourceText& out, const ControlPlan& c, int tabIndex, Random& rng) {
  out.Line(0, std::string(static_cast<std::size_t>(c.level) * 3, ' ') + "Begin " + c.className +
                  " " + c.name);
  std::vector<std::pair<std::string, std::string>> props;
  if (!c.caption.empty()) props.emplace_back("Caption", Quoted(c.caption));
  props.emplace_back("Height", std::to_string(rng.Between(2, 14) * 60 + 15));
  // Only elements of a control array carry an Index; for a single control the planned -1 is not
  // written.
  if (c.index >= 0) props.emplace_back("Index", std::to_string(c.index));
  props.emplace_back("Left", std::to_string(rng.Between(1, 60) * 120));
  props.emplace_back("TabIndex", std::to_string(tabIndex));
  if (c.className == "TextBox") props.emplace_back("Text", "\"\"");
  props.emplace_back("Top", std::to_string(rng.Between(1, 40) * 120));
  if (c.className == "CheckBox" && rng.Chance(30)) props.emplace_back("Value", "1  'Checked");
  props.emplace_back("Width", std::to_string(rng.Between(4, 40) * 120));
  Properties(out, c.level + 1, props);
}

void WriteFormDescription(SourceText& out, const FilePlan& form, Random& rng) {
  out.Line(0, "VERSION 2.00");
  out.Line(0, "Begin Form " + form.formName);
  // Both sizes are drawn once and reused: the client and scale sizes must agree, and the outer
  // size adds 405 and 120 to them. A client height of 2700 gives a Height of 3105.
  const int height = rng.Between(30, 80) * 90, width = rng.Between(40, 100) * 90;
  Properties(out, 1,
             {{"Caption", Quoted("Window " + std::to_string(form.number))},
              {"ClientHeight", std::to_string(height)},
              {"ClientLeft", "1035"},
              {"ClientTop", "1710"},
              {"ClientWidth", std::to_string(width)},
              {"Height", std::to_string(height + 405)},
              {"Left", "975"},
              {"LinkTopic", Quoted("Form" + std::to_string(form.number))},
              {"ScaleHeight", std::to_string(height)},
              {"ScaleWidth", std::to_string(width)},
              {"Top", "1365"},
              {"Width", std::to_string(width + 120)}});
  // The level of the innermost open frame, or 0 when there is none. The levels from 1 up to it are
  // all open frames, which is why closing can simply count down.
  int open = 0;  // nesting depth of the frames still open
  for (std::size_t i = 0; i < form.controls.size(); ++i) {
    const ControlPlan& c = form.controls[i];
    // Closes the frames that the next control does not belong to. After a level 3 check box, a
    // control at level 1 makes this write End for level 2 and then for level 1.
    for (; open >= c.level; --open)
      out.Line(0, std::string(static_cast<std::size_t>(open) * 3, ' ') + "End");
    WriteControl(out, c, static_cast<int>(i), rng);
    // A frame gets its End later, from the next control at its level or above, or from the loop
    // after the last control.
    if (c.className == "Frame")
      open = c.level;
    else
      out.Line(0, std::string(static_cast<std::size_t>(c.level) * 3, ' ') + "End");
  }
  for (; open >= 1; --open)
    out.Line(0, std::string(static_cast<std::size_t>(open) * 3, ' ') + "End");
  out.Line(0, "End");
}

// The bounds go between name and type, as in "mOrderCount(1 To 50) As Integer". A name ending in
// "$" has no type and gets no As clause.
std::string VarDecl(const Variable& v, const char* bounds) {
  std::string d = v.name;
  if (v.isArray) d += bounds;
  if (!v.type.empty()) d += " As " + v.type;
  return d;
}

// Declarations of variables, one to three to a line.
void WriteVarLines(SourceText& out, const std::string& keyword, const std::vector<Variable>& vars,
                   const char* bounds, Random& rng) {
  for (std::size_t i = 0; i < vars.size();) {
    // The group is cut to what is left, so the indexes below stay in range. It holds at least one
    // variable, so the loop always advances.
    const std::size_t n = std::min(vars.size() - i, static_cast<std::size_t>(rng.Between(1, 3)));
    std::string line = keyword;
    // Shared is tried only on a Dim line with a single variable, about 15 times in 100. Global
    // lines never get it.
    if (keyword == "Dim" && n == 1 && rng.Chance(15)) line += " Shared";
    for (std::size_t k = 0; k < n; ++k) line += (k ? ", " : " ") + VarDecl(vars[i + k], bounds);
    out.Line(0, line);
    i += n;
  }
}

// Six in ten are decimal, two hexadecimal and two negative. The digits after "&H" are printed in
// decimal but read as hexadecimal, so a drawn 10 becomes "&H10", which is 16.
std::string ConstValue(Random& rng) {
  const int roll = static_cast<int>(rng.Below(10));
  if (roll < 6) return std::to_string(rng.Between(0, 2000));
  if (roll < 8) return "&H" + std::to_string(rng.Between(1, 99));
  return std::to_string(-rng.Between(1, 9));
}

void WriteConstLines(SourceText& out, const std::string& keyword,
                     const std::vector<std::string>& names, Random& rng) {
  for (std::size_t i = 0; i < names.size();) {
    const std::size_t n = std::min(names.size() - i, static_cast<std::size_t>(rng.Between(1, 3)));
    std::string line = keyword;
    for (std::size_t k = 0; k < n; ++k)
      line += (k ? ", " : " ") + names[i + k] + " = " + ConstValue(rng);
    out.Line(0, line);
    i += n;
  }
}

// An empty return text marks a Sub, hence the test of its first character. The blank line at the
// end appears only when something was declared.
void WriteDeclares(SourceText& out, const std::vector<int>& apis) {
  for (int a : apis) {
    const ApiProc& api = ApiPool()[a];
    std::string line = std::string("Declare ") + (api.returns[0] ? "Function " : "Sub ") +
                       api.name + " Lib \"" + api.lib + "\"";
    if (api.alias) line += std::string(" Alias \"") + api.alias + "\"";
    out.Line(0, line + " " + api.params + api.returns);
  }
  if (!apis.empty()) out.Line(0, "");
}

// Event procedures are never made Static. A string function uses either the "$" or the As clause,
// never both: "Function LoadOrder7$ ()" or "Function LoadOrder7 () As String".
std::string Header(const ProcPlan& p, Random& rng) {
  std::string h = p.isFunction ? "Function " : "Sub ";
  if (!p.isEvent && rng.Chance(3)) h = "Static " + h;
  h += p.name + (p.dollarName ? "$" : "") + " (";
  for (std::size_t i = 0; i < p.params.size(); ++i) {
    if (i) h += ", ";
    if (i == 0 && p.byValFirst) h += "ByVal ";
    h += p.params[i].name + " As " + p.params[i].type;
  }
  h += ")";
  if (p.isFunction && !p.dollarName) h += " As " + p.returnType;
  return h;
}

void WriteProcedure(const ProjectPlan& plan, const FileScope& scope, const ProcPlan& p, Random& rng,
                    SourceText& out) {
  // One procedure in ten gets the comment block, 45 in 100 a short comment and the rest none. The
  // comments repeat the procedure's name, so a plain text search finds even a dead one outside its
  // header.
  const int roll = static_cast<int>(rng.Below(100));
  if (roll < 10) {
    // A comment block set off from the header by a blank line.
    out.Line(0, "' ------------------------------------------------------------");
    out.Line(0, "' " + p.name + " - kept from the first version; see the notes.");
    out.Line(0, "' ------------------------------------------------------------");
    out.Line(0, "");
  } else if (roll < 55) {
    out.Line(0, "' " + p.name +
                    (p.isFunction ? " - returns the value for the caller." : " - does the work."));
    if (rng.Chance(40)) out.Line(0, "' Callers check the result before going on, see Main.");
  }
  // The header, the optional comment and the body draw from the same generator, so swapping these
  // steps changes the text for a given seed.
  out.Line(0, Header(p, rng));
  if (rng.Chance(25)) out.Line(0, "' Runs with the current entry selected.");
  WriteProcedureBody(plan, scope, p, rng, out);
  out.Line(0, p.isFunction ? "End Function" : "End Sub");
  out.Line(0, "");
}

void WriteGlobalModule(const ProjectPlan& plan, Random& rng, SourceText& out) {
  out.Line(0, "' GLOBAL.BAS - types, variables and constants shared by every form");
  out.Line(0, "' and module of " + plan.title + ".");
  out.Line(0, "'");
  out.Line(0, "Option Explicit");
  out.Line(0, "");
  out.Line(0, "Type EntryRec");
  out.Line(1, "FullName As String * 40");
  out.Line(1, "Amount As Currency");
  out.Line(1, "Flags As Integer");
  out.Line(0, "End Type");
  out.Line(0, "");
  WriteVarLines(out, "Global", plan.globals, "(1 To 100)", rng);
  out.Line(0, "Global Entries() As EntryRec");
  out.Line(0, "");
  WriteConstLines(out, "Global Const", plan.globalConsts, rng);
  out.Line(0, "");
  out.Line(0, "' Message texts: quoted names, comma separated.");
  for (std::size_t i = 0; i < plan.messageConsts.size(); ++i) {
    std::string line = "Global Const " + plan.messageConsts[i] + " = " + QuotedText(rng);
    // The increment inside the appended text uses up the next name, so the loop does not write it
    // again. Its value is a quoted comma, so a comma on this line does not always separate
    // declarations. The bound check keeps that name in range.
    if (i + 1 < plan.messageConsts.size() && rng.Chance(40))
      line += ", " + plan.messageConsts[++i] + " = \",\"";
    out.Line(0, line);
  }
}

void WriteCodeFile(const ProjectPlan& plan, int file, Random& rng, SourceText& out) {
  const FilePlan& f = plan.files[file];
  // The description has to come before any code in a form file. It also draws random numbers
  // first, so the code of a form depends on its controls.
  if (f.kind == FileKind::Form) WriteFormDescription(out, f, rng);
  out.Line(0, "' " + f.fileName +
                  (f.kind == FileKind::Form ? " - the " + f.formName + " window."
                                            : " - shared procedures."));
  if (rng.Chance(50)) out.Line(0, "' Part of " + plan.title + ".");
  if (rng.Chance(90)) out.Line(0, "Option Explicit");
  out.Line(0, "");
  WriteDeclares(out, f.apis);
  WriteConstLines(out, "Const", f.consts, rng);
  WriteVarLines(out, "Dim", f.vars, "(1 To 50)", rng);
  if (f.kind == FileKind::Module) out.Line(0, "Dim mGrid(1 To 10, 1 To 5) As Integer");
  out.Line(0, "");
  // Built once and shared by all procedures of the file, which follow in the name order set by the
  // planner.
  const FileScope scope = MakeFileScope(plan, file);
  for (int p : f.procs) WriteProcedure(plan, scope, plan.procs[p], rng, out);
}

}  // namespace

std::string ProjectFileText(const ProjectPlan& plan) {
  std::string text;
  for (const FilePlan& f : plan.files) text += Crlf(f.fileName);
  text += Crlf("ProjWinSize=152,402,248,215");
  text += Crlf("ProjWinShow=2");
  // The first file is always a form, since the planner lists the forms first and makes at least
  // one.
  text += Crlf("IconForm=\"" + plan.files[0].formName + "\"");
  text += Crlf("Title=\"" + plan.title + "\"");
  text += Crlf("ExeName=\"BENCH.EXE\"");
  return text;
}

std::string SourceFileText(const ProjectPlan& plan, int file, uint64_t seed) {
  // Each file has its own stream, so its text does not depend on which files were written before
  // it. The seed should be the one the plan was made with, to get the same project again.
  Random rng(StreamSeed(seed, 1000 + static_cast<uint64_t>(file)));
  SourceText out;
  if (plan.files[file].kind == FileKind::Global)
    WriteGlobalModule(plan, rng, out);
  else
    WriteCodeFile(plan, file, rng, out);
  return std::move(out.text());
}

}  // namespace vexilo::bench
