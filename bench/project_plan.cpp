// Planning a synthetic project: names, sizes, controls, procedures, dead ones, and for every
// live procedure one caller placed earlier in a fixed order that starts at the forms' event
// procedures, so the dead-code pass finds exactly the planned dead ones unreachable.
#include "bench/project_plan.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "bench/bench_random.h"

namespace vexilo::bench {
namespace {

// Together with the 30 nouns this gives 900 base names for procedures. Repeats are expected in a
// large project and are settled by Unique. Editing or reordering any of these lists can change the
// project that a given seed produces.
constexpr const char* kVerbs[] = {"Load",  "Save",  "Update",  "Check",    "Compute", "Format",
                                  "Print", "Find",  "Sort",    "Build",    "Read",    "Write",
                                  "Clear", "Init",  "Refresh", "Validate", "Parse",   "Fill",
                                  "Post",  "Merge", "Count",   "Copy",     "Export",  "Import",
                                  "Reset", "Apply", "Close",   "Open",     "Lookup",  "Adjust"};
// Shared by variables, constants, message names, control names and procedures. With the 15
// attributes the nouns give 450 different variable names per prefix before numbers are appended.
constexpr const char* kNouns[] = {
    "Customer", "Order",    "Invoice", "Account", "Record",  "Item",   "Report",  "Total",
    "Balance",  "Entry",    "Field",   "Page",    "Line",    "Price",  "Stock",   "Address",
    "Header",   "Buffer",   "Summary", "Ledger",  "Payment", "Vendor", "Product", "Batch",
    "Tax",      "Discount", "Journal", "Period",  "Budget",  "Contact"};
constexpr const char* kAttrs[] = {"Count", "Total", "Name",  "Flag", "Index", "Mode", "Max", "Last",
                                  "Path",  "Size",  "Level", "Code", "Date",  "Text", "Rate"};
constexpr const char* kConstPrefixes[] = {"MAX",  "MIN",  "DEF",   "ID",
                                          "MODE", "FLAG", "COLOR", "ERR"};
constexpr const char* kParamNames[] = {"Count",  "Index", "Key",  "Value", "Mode",
                                       "Amount", "Flags", "Item", "Pos",   "Limit"};

// Declared in modules (first kModuleApis) or privately in forms (the rest).
const std::vector<ApiProc> kApis = {
    {"GetTickCount", "User", nullptr, "()", " As Long", 0},
    {"MessageBeep", "User", nullptr, "(ByVal wType As Integer)", "", 1},
    {"GetActiveWindow", "User", nullptr, "()", " As Integer", 0},
    {"GetSystemMetrics", "User", nullptr, "(ByVal nIndex As Integer)", " As Integer", 1},
    {"SetWindowPos", "User", nullptr,
     "(ByVal hWnd As Integer, ByVal hWndInsertAfter As Integer, ByVal X As Integer, ByVal Y As "
     "Integer, ByVal cx As Integer, ByVal cy As Integer, ByVal wFlags As Integer)",
     "", 7},
    {"GetPrivateProfileString", "Kernel", "GetPrivateProfileString",
     "(ByVal lpAppName As String, ByVal lpKeyName As String, ByVal lpDefault As String, ByVal "
     "lpReturnedString As String, ByVal nSize As Integer, ByVal lpFileName As String)",
     " As Integer", 6},
    {"WritePrivateProfileString", "Kernel", nullptr,
     "(ByVal lpAppName As String, ByVal lpKeyName As String, ByVal lpString As String, ByVal "
     "lpFileName As String)",
     " As Integer", 4},
    {"GetFreeSpace", "Kernel", nullptr, "(ByVal wFlags As Integer)", " As Long", 1},
    {"GetWindowsDirectory", "Kernel", nullptr, "(ByVal lpBuffer As String, ByVal nSize As Integer)",
     " As Integer", 2},
    {"GetVersion", "Kernel", nullptr, "()", " As Long", 0},
    {"GetModuleHandle", "Kernel", nullptr, "(ByVal lpModuleName As String)", " As Integer", 1},
    {"GetDeviceCaps", "GDI", nullptr, "(ByVal hDC As Integer, ByVal nIndex As Integer)",
     " As Integer", 2},
    {"CreateSolidBrush", "GDI", nullptr, "(ByVal crColor As Long)", " As Integer", 1},
    {"DeleteObject", "GDI", nullptr, "(ByVal hObject As Integer)", " As Integer", 1},
    {"GetDesktopWindow", "User", nullptr, "()", " As Integer", 0},
    {"SendMessage", "User", nullptr,
     "(ByVal hWnd As Integer, ByVal wMsg As Integer, ByVal wParam As Integer, lParam As Any)",
     " As Long", 4},
    {"PostMessage", "User", nullptr,
     "(ByVal hWnd As Integer, ByVal wMsg As Integer, ByVal wParam As Integer, ByVal lParam As "
     "Long)",
     " As Integer", 4},
    {"GetFocus", "User", nullptr, "()", " As Integer", 0},
    {"ShowWindow", "User", nullptr, "(ByVal hWnd As Integer, ByVal nCmdShow As Integer)",
     " As Integer", 2},
    {"IsWindowVisible", "User", nullptr, "(ByVal hWnd As Integer)", " As Integer", 1},
    {"lstrlen", "Kernel", "lstrlen", "(ByVal lpString As Any)", " As Integer", 1},
};
// Splits kApis by position: entries 0 to 14 go to modules and 15 to 20 to forms. A new entry must
// be inserted on the right side of the boundary, and at least one must remain after it, since
// PlanApis takes a remainder by the size of the form part.
constexpr int kModuleApis = 15;

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Pads to at least three digits, so 7 with "FRM" and ".FRM" gives "FRM007.FRM". Larger numbers are
// not cut: 1000 stays four digits long.
std::string Numbered(const char* prefix, int n, const char* ext) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return prefix + digits + ext;
}

// The name, or the name with 2, 3, ... appended, that no earlier call returned for taken.
std::string Unique(const std::string& base, std::set<std::string>* taken) {
  // The set holds lower-case keys because Visual Basic names ignore case, while the returned name
  // keeps its spelling. The failed insert is the test and the successful one the reservation: a
  // third request for "txtOrder" finds "txtorder" and "txtorder2" and returns "txtOrder3".
  std::string name = base;
  for (int k = 2; !taken->insert(Lower(name)).second; ++k) name = base + std::to_string(k);
  return name;
}

// One roll from 0 to 99 decides the type: 8 in 100 get a "$" suffix, 22 are String, 30 Integer, 20
// Long, 10 Single and 10 Double. Callers reserve the name before the suffix is added, so
// "gOrderName$" and a plain "gOrderName" cannot both appear in one scope.
Variable MakeVariable(std::string name, Random& rng) {
  Variable v;
  const int roll = static_cast<int>(rng.Below(100));
  // The type stays empty here, which is how VarDecl and MakeCallable recognise a name whose suffix
  // already declares it.
  if (roll < 8) {
    v.name = name + "$";
    v.isString = true;
  } else if (roll < 30) {
    v.type = "String";
    v.isString = true;
    v.name = std::move(name);
  } else {
    v.type = roll < 60 ? "Integer" : roll < 80 ? "Long" : roll < 90 ? "Single" : "Double";
    v.name = std::move(name);
  }
  return v;
}

// Module-level names of one file (prefix "m") or global ones ("g").
void AddVariables(std::vector<Variable>* vars, const char* prefix, int count, Random& rng,
                  std::set<std::string>* taken) {
  for (int i = 0; i < count; ++i) {
    Variable v =
        MakeVariable(Unique(Cat({prefix, rng.Pick(kNouns), rng.Pick(kAttrs)}), taken), rng);
    // Only numeric variables become arrays. The roll is the last condition, so string variables
    // draw no number for it.
    if (!v.isString && !v.type.empty() && rng.Chance(12)) v.isArray = true;
    vars->push_back(std::move(v));
  }
}

void AddConsts(std::vector<std::string>* consts, int count, Random& rng,
               std::set<std::string>* taken) {
  for (int i = 0; i < count; ++i)
    consts->push_back(Unique(Cat({rng.Pick(kConstPrefixes), "_", Upper(rng.Pick(kNouns))}), taken));
}

// The position in form.controls carries meaning: a nested control belongs to the frame added
// before it at the next lower level. WriteFormDescription rebuilds the nesting from that order and
// the levels, so the list must not be sorted.
void AddControl(FilePlan& form, const char* className, const std::string& name, int index,
                int level, std::string caption) {
  form.controls.push_back({className, name, index, level, std::move(caption)});
}

// Groups of controls as forms hold them, until the form has about `wanted` controls.
void PlanControls(FilePlan& form, int wanted, Random& rng) {
  std::set<std::string> taken;
  // Added before the random groups, so that each form has at least one control with an event.
  AddControl(form, "CommandButton", Unique("cmdGo", &taken), -1, 1, "&Go");
  // The count is tested between groups and never inside one, so a form can pass the wanted number.
  // With 6 wanted and 5 present, a group of five text boxes still goes in whole and the form ends
  // with 10.
  while (static_cast<int>(form.controls.size()) < wanted) {
    const std::string noun = rng.Pick(kNouns);
    switch (rng.Below(7)) {
      case 0: {
        AddControl(form, "Frame", Unique("fra" + noun, &taken), -1, 1, noun + " options");
        // Unique is called once for the whole control array. Its elements share the name and
        // differ by index, and level 2 puts them inside the frame just added.
        const std::string opt = Unique("opt" + noun, &taken);
        const int n = rng.Between(2, 4);
        for (int k = 0; k < n; ++k)
          AddControl(form, "OptionButton", opt, k, 2, "Choice &" + std::to_string(k + 1));
        break;
      }
      case 1: {
        const std::string txt = Unique("txt" + noun, &taken);
        const int n = rng.Between(2, 5);
        for (int k = 0; k < n; ++k) AddControl(form, "TextBox", txt, k, 1, "");
        break;
      }
      case 2:
        AddControl(form, "TextBox", Unique("txt" + noun, &taken), -1, 1, "");
        AddControl(form, "Label", Unique("lbl" + noun, &taken), -1, 1, noun + ":");
        break;
      case 3: {
        // The base name is fixed, so a second group of this kind in the same form becomes
        // "cmdAction2".
        const std::string cmd = Unique("cmdAction", &taken);
        for (int k = 0; k < 3; ++k)
          AddControl(form, "CommandButton", cmd, k, 1, "Action " + std::to_string(k));
        break;
      }
      case 4:
        AddControl(form, "CheckBox", Unique("chk" + noun, &taken), -1, 1, "&" + noun);
        break;
      case 5:
        AddControl(form, "ListBox", Unique("lst" + noun, &taken), -1, 1, "");
        AddControl(form, "ComboBox", Unique("cbo" + noun, &taken), -1, 1, "");
        break;
      // Two frames nest here: the inner one at level 2 and its contents at level 3. This is the
      // deepest nesting that a form gets.
      default: {
        AddControl(form, "Frame", Unique("fra" + noun, &taken), -1, 1, noun);
        AddControl(form, "Frame", Unique("fraInner" + noun, &taken), -1, 2, "Details");
        AddControl(form, "TextBox", Unique("txtDetail" + noun, &taken), -1, 3, "");
        AddControl(form, "CheckBox", Unique("chkDetail" + noun, &taken), -1, 3, "Detail");
        break;
      }
    }
  }
}

// A null result means the class gets no event procedure, and the caller must test for it. A random
// number is drawn for text boxes alone.
const char* EventOf(const std::string& className, Random& rng) {
  if (className == "TextBox") return rng.Chance(70) ? "Change" : "KeyPress";
  if (className == "ListBox") return "DblClick";
  if (className == "Label" || className == "Frame") return nullptr;
  return "Click";
}

// Stores the procedure in plan.procs and its index in the file, which keeps the two lists in step.
// The returned reference is valid until the next call, because growing plan.procs may move its
// elements. Callers finish filling one procedure before asking for another.
ProcPlan& NewProc(ProjectPlan& plan, int file) {
  plan.procs.emplace_back();
  plan.procs.back().file = file;
  plan.files[file].procs.push_back(static_cast<int>(plan.procs.size()) - 1);
  return plan.procs.back();
}

void AddEvent(ProjectPlan& plan, int file, std::string name, std::vector<std::string> params) {
  ProcPlan& p = NewProc(plan, file);
  p.name = std::move(name);
  p.isEvent = true;
  for (std::string& param : params) p.params.push_back({std::move(param), "Integer"});
  p.bodyLines = 0;  // set by the caller
}

// Form_Load and friends, and one event for each control name that has one.
void PlanEvents(ProjectPlan& plan, int file, Random& rng) {
  // Form_Load comes first and without a chance roll. LinkCallers counts on this: each form then
  // has a live event to start from, and the first form's is the last resort as a caller.
  AddEvent(plan, file, "Form_Load", {});
  if (rng.Chance(50)) AddEvent(plan, file, "Form_Unload", {"Cancel"});
  if (rng.Chance(30)) AddEvent(plan, file, "Form_Resize", {});
  // This reference stays valid while events are added, since plan.files does not grow here; only
  // plan.procs and the file's own index list do.
  const FilePlan& form = plan.files[file];
  std::set<std::string> done;
  for (std::size_t c = 0; c < form.controls.size(); ++c) {
    const ControlPlan ctl = form.controls[c];
    // The elements of a control array share one handler. Three "txtOrder" boxes pass this test
    // once and give a single procedure such as txtOrder_Change (Index As Integer).
    if (!done.insert(ctl.name).second) continue;
    const char* event = EventOf(ctl.className, rng);
    if (!event) continue;
    std::vector<std::string> params;
    // Index has to precede the event's own argument, so KeyPress on an array element takes Index,
    // then KeyAscii.
    if (ctl.index >= 0) params.push_back("Index");
    if (std::string(event) == "KeyPress") params.push_back("KeyAscii");
    AddEvent(plan, file, ctl.name + "_" + event, std::move(params));
  }
}

// One body in ten is long. The averages are about 95 lines for those and 20 for the rest, so a
// typical file spends about 28 body lines on each procedure.
int BodyLines(Random& rng) {
  return rng.Chance(10) ? rng.Between(50, 140) : rng.Between(3, 38);
}
// Added to each body when the budget is counted. It is an estimate: the comments and declarations
// actually written vary.
constexpr int kProcOverhead = 6;  // header, End, blank line, comments, local declarations

// Public names get a number from 1 to 99 because they compete across all modules. If "LoadOrder7"
// is taken already, Unique appends its own counter and returns "LoadOrder72".
void MakeCallable(ProcPlan& p, bool inForm, Random& rng, std::set<std::string>* taken) {
  const std::string base = Cat({rng.Pick(kVerbs), rng.Pick(kNouns)});
  p.isFunction = rng.Chance(40);
  if (p.isFunction) {
    const int roll = static_cast<int>(rng.Below(10));
    p.returnType = roll < 5 ? "Integer" : roll < 7 ? "Long" : "String";
    // The "$" spelling replaces the As clause in the header, so it is allowed for String results
    // alone.
    p.dollarName = p.returnType == "String" && rng.Chance(30);
  }
  p.name = Unique(inForm ? base : base + std::to_string(rng.Between(1, 99)), taken);
  const int params = static_cast<int>(rng.Below(4));
  std::set<std::string> paramNames;
  for (int i = 0; i < params; ++i) {
    Variable v = MakeVariable(Unique(rng.Pick(kParamNames), &paramNames), rng);
    // MakeVariable can return "Key$" with an empty type. Dropping the last character and setting
    // the type turns it into "Key As String", and Header relies on each parameter having a type.
    if (v.type.empty()) {  // a parameter is declared with As, never a suffix
      v.type = "String";
      v.name.pop_back();
    }
    p.params.push_back(std::move(v));
  }
  p.byValFirst = rng.Chance(40);
}

// Private procedures of a form or public ones of a module, until the code budget is spent.
// Names are unique in a form, and among the public procedures of all modules (publicNames).
void PlanCallables(ProjectPlan& plan, int file, int budget, Random& rng,
                   std::set<std::string>* publicNames) {
  const bool inForm = plan.files[file].kind == FileKind::Form;
  std::set<std::string> formNames;
  // Event procedures share the form's name space, so their names are reserved before any private
  // procedure is named. The keys are lowered to match what Unique looks up.
  for (int idx : plan.files[file].procs) formNames.insert(Lower(plan.procs[idx].name));
  std::set<std::string>* taken = inForm ? &formNames : publicNames;
  int used = 0;
  // The event procedures count against the budget too, which is why their body lengths must be set
  // before this call.
  for (int idx : plan.files[file].procs) used += plan.procs[idx].bodyLines + kProcOverhead;
  // The body runs once even when the budget is zero or negative, so each form and module has at
  // least one procedure. The last one may overshoot the budget, by less than 146 lines.
  do {
    ProcPlan& p = NewProc(plan, file);
    MakeCallable(p, inForm, rng, taken);
    p.bodyLines = BodyLines(rng);
    // About one procedure in twenty is marked dead. LinkCallers then gives it no caller and never
    // picks it as one.
    p.dead = rng.Chance(5);
    used += p.bodyLines + kProcOverhead;
  } while (used < budget);
}

void PlanFiles(ProjectPlan& plan, int fileCount) {
  // Two fifths are forms, one is the global module and the rest are modules: 60 files give 24, 1
  // and 35. The minimum of 3 files gives one of each, and later steps divide by the numbers of
  // forms and modules, so neither may be zero.
  const int forms = std::max(1, fileCount * 2 / 5);
  for (int j = 1; j <= forms; ++j) {
    FilePlan f;
    f.kind = FileKind::Form;
    f.number = j;
    f.fileName = Numbered("FRM", j, ".FRM");
    f.formName = "frm" + std::to_string(j);
    plan.files.push_back(std::move(f));
  }
  FilePlan global;
  global.kind = FileKind::Global;
  global.fileName = "GLOBAL.BAS";
  plan.files.push_back(std::move(global));
  for (int k = 1; k <= fileCount - forms - 1; ++k) {
    FilePlan m;
    m.kind = FileKind::Module;
    m.number = k;
    m.fileName = Numbered("MOD", k, ".BAS");
    plan.files.push_back(std::move(m));
  }
}

// The indexes come out in ascending order, which PlanPartners uses as the measure of neighbourhood
// and LinkCallers as the order of placing.
std::vector<int> FilesOfKind(const ProjectPlan& plan, FileKind kind) {
  std::vector<int> out;
  for (std::size_t i = 0; i < plan.files.size(); ++i)
    if (plan.files[i].kind == kind) out.push_back(static_cast<int>(i));
  return out;
}

// Which modules each file calls into and which forms it shows: neighbours in file order, as
// real projects group related code.
void PlanPartners(ProjectPlan& plan) {
  const std::vector<int> forms = FilesOfKind(plan, FileKind::Form);
  const std::vector<int> modules = FilesOfKind(plan, FileKind::Module);
  const int F = static_cast<int>(forms.size()), M = static_cast<int>(modules.size());
  for (int j = 0; j < F; ++j) {
    FilePlan& form = plan.files[forms[j]];
    // Spreads the forms evenly over the modules. With 24 forms and 35 modules, form 1 starts at
    // module 1 and form 23 at module 33, whose four partners wrap round to 33, 34, 0 and 1.
    const int start = j * M / F;
    for (int d = 0; d < std::min(4, M); ++d) form.partners.push_back(modules[(start + d) % M]);
    // Starting at 1 skips the form itself, and the F - 1 limit stops the remainder from coming
    // back to it. A project with one form shows no other.
    for (int d = 1; d <= std::min(2, F - 1); ++d) form.shows.push_back(forms[(j + d) % F]);
  }
  for (int k = 0; k < M; ++k) {
    FilePlan& module = plan.files[modules[k]];
    // The same scheme for modules: up to three that follow, wrapping at the end, never the module
    // itself. A single module gets no partners.
    for (int d = 1; d <= std::min(3, M - 1); ++d) module.partners.push_back(modules[(k + d) % M]);
    module.shows.push_back(forms[k % F]);
  }
}

void PlanApis(ProjectPlan& plan) {
  const std::vector<int> forms = FilesOfKind(plan, FileKind::Form);
  const std::vector<int> modules = FilesOfKind(plan, FileKind::Module);
  // Deals the public Declares out in turn. One module receives all 15; with 35 modules the first
  // 15 get one each and the others none, so no module-level name is declared twice.
  for (int i = 0; i < kModuleApis; ++i) {
    plan.files[modules[i % modules.size()]].apis.push_back(i);
    plan.moduleApis.push_back(i);
  }
  const int formApis = static_cast<int>(kApis.size()) - kModuleApis;
  for (std::size_t j = 0; j < forms.size(); ++j) {
    FilePlan& form = plan.files[forms[j]];
    // The form part of the pool has 6 entries, so form 7 gets entry 15 + 1 = 16, like form 1.
    form.apis.push_back(kModuleApis + static_cast<int>(j) % formApis);
    // The shift by 3 cannot land on the entry chosen above while the form part has 6 entries: form
    // 1 gets 16 and then 19.
    if (j % 3 == 1) form.apis.push_back(kModuleApis + static_cast<int>(j + 3) % formApis);
    // The same name as a module's public Declare: the form's is ignored.
    if (j % 7 == 3) form.apis.push_back(0);
  }
}

// One caller for each live procedure that is not an event: in a form an earlier procedure
// of the same form; in a module an earlier one of the module or of a file that calls into it.
void LinkCallers(ProjectPlan& plan, Random& rng) {
  // Callers are drawn from these lists alone, and a procedure joins its list after its own caller
  // is chosen. Each link therefore runs from an earlier procedure to a later one, no cycle of
  // planned calls can form, and following the callers back ends at an event.
  std::vector<std::vector<int>> placed(plan.files.size());  // live procedures so far, per file
  std::vector<std::vector<int>> callerFiles(plan.files.size());
  // Turns the partner lists round, from "calls into" to "is called by". Links from a module to one
  // with a lower index, which come from the wrap-around, are left out because the lower module is
  // placed first and would find no callers there.
  for (std::size_t f = 0; f < plan.files.size(); ++f)
    for (int m : plan.files[f].partners)
      if (plan.files[f].kind == FileKind::Form || static_cast<int>(f) < m)
        callerFiles[m].push_back(static_cast<int>(f));
  const int firstForm = FilesOfKind(plan, FileKind::Form)[0];
  auto place = [&](int f, bool events) {
    for (int p : plan.files[f].procs) {
      ProcPlan& proc = plan.procs[p];
      // Each pass handles one sort, so a form's events are in place before its other procedures
      // look for a caller. Dead procedures never enter the placed lists.
      if (proc.isEvent != events || proc.dead) continue;
      if (!events) {
        int caller = -1;
        // A form procedure can be called from its own form alone, and the list is never empty
        // there because Form_Load is already placed.
        std::vector<int> from(1, f);
        if (plan.files[f].kind == FileKind::Module) {
          from = callerFiles[f];
          // The module itself is a candidate once it has a live procedure; its first one must be
          // called from another file.
          if (!placed[f].empty()) from.push_back(f);
        }
        // A drawn file may have no live procedure yet, so the draw is repeated, at most 12 times.
        // The limit keeps the loop finite when all candidates are empty.
        for (int attempt = 0; attempt < 12 && caller < 0 && !from.empty(); ++attempt) {
          const int cf = rng.Pick(from);
          if (!placed[cf].empty()) caller = rng.Pick(placed[cf]);
        }
        // The first live event of the first form is always available, so no live procedure is left
        // without a caller.
        if (caller < 0) caller = placed[firstForm][0];
        plan.procs[caller].mustCall.push_back(p);
      }
      placed[f].push_back(p);
    }
  };
  // The order is essential: forms come first because modules draw callers from them, and modules
  // follow in ascending order to match the index test used for callerFiles.
  for (int f : FilesOfKind(plan, FileKind::Form)) place(f, true), place(f, false);
  for (int f : FilesOfKind(plan, FileKind::Module)) place(f, false);
}

// Sub Main (never an entry point) and a few procedures that only call themselves.
void PlanDeadExtras(ProjectPlan& plan, Random& rng, std::set<std::string>* publicNames) {
  const std::vector<int> modules = FilesOfKind(plan, FileKind::Module);
  // The other public names are a verb, a noun and a number, so "Main" is still free and keeps its
  // plain spelling.
  ProcPlan& main = NewProc(plan, modules[0]);
  main.name = Unique("Main", publicNames);
  main.bodyLines = 6;
  main.dead = true;
  // Every fourth module gets one, so 35 modules hold 9. These come on top of the line budget,
  // which is already spent.
  for (std::size_t k = 0; k < modules.size(); k += 4) {
    ProcPlan& p = NewProc(plan, modules[k]);
    MakeCallable(p, false, rng, publicNames);
    p.isFunction = false;
    p.params.assign(1, {"Depth", "Integer"});
    p.bodyLines = rng.Between(4, 12);
    p.dead = p.selfRecursive = true;
  }
}

// Reads the lists, so it must be called after they are filled. With 60 files there are 130
// variables, 128 constants and 16 messages: 12 + 130 + 64 + 16 = 222 lines.
int EstimateGlobalLines(const ProjectPlan& plan) {
  return 12 + static_cast<int>(plan.globals.size() + plan.globalConsts.size() / 2 +
                               plan.messageConsts.size());
}

void SortProcsByName(ProjectPlan& plan, FilePlan& file) {
  // Only the file's index list is reordered. The entries of plan.procs stay where they are, so the
  // indexes in mustCall remain valid.
  std::stable_sort(file.procs.begin(), file.procs.end(), [&](int a, int b) {
    return Lower(plan.procs[a].name) < Lower(plan.procs[b].name);
  });
}

}  // namespace

const std::vector<ApiProc>& ApiPool() {
  return kApis;
}

ProjectPlan PlanProject(int fileCount, int64_t lines, uint64_t seed) {
  // Smaller requests are raised to 3, so the division by fileCount - 1 and the later steps find at
  // least one form and one module.
  fileCount = std::max(3, fileCount);
  ProjectPlan plan;
  // Planning uses stream 0 and SourceFileText uses 1000 plus the file index, so writing does not
  // disturb the plan. All steps below share this generator, and an added or moved draw changes
  // what follows it for the same seed.
  Random rng(StreamSeed(seed, 0));
  plan.title = "Bench " + std::to_string(fileCount) + " files, seed " + std::to_string(seed);
  PlanFiles(plan, fileCount);

  // One set serves variables, constants and messages because they all share the project's global
  // name space.
  std::set<std::string> globalNames;
  AddVariables(&plan.globals, "g", 10 + 2 * fileCount, rng, &globalNames);
  AddConsts(&plan.globalConsts, 8 + 2 * fileCount, rng, &globalNames);
  for (int i = 0; i < 4 + fileCount / 5; ++i)
    plan.messageConsts.push_back(Unique("MSG_" + Upper(rng.Pick(kNouns)), &globalNames));

  std::set<std::string> publicNames;
  // A request smaller than the global module gives zero here instead of a negative size. For
  // 100000 lines and 60 files, 99778 lines remain, or 1691 for each of the other 59 files.
  const int64_t rest = std::max<int64_t>(lines - EstimateGlobalLines(plan), 0);
  const int average = static_cast<int>(rest / (fileCount - 1));
  for (std::size_t f = 0; f < plan.files.size(); ++f) {
    FilePlan& file = plan.files[f];
    if (file.kind == FileKind::Global) continue;
    // Sizes vary around the average and the total stays approximate: an average of 1691 gives
    // targets from 1014 to 2367 lines.
    file.targetLines = average * rng.Between(60, 140) / 100;
    std::set<std::string> taken;
    int budget = file.targetLines - 10;
    if (file.kind == FileKind::Form) {
      // One control for each 150 lines, held between 6 and 28. A target of 1691 asks for 11, and
      // the upper limit is reached at 4200.
      PlanControls(file, std::clamp(file.targetLines / 150, 6, 28), rng);
      // Reserves room for the form description, about nine lines a control. Twelve controls take
      // 16 + 108 = 124 lines from the code budget, which may become negative in a small form.
      budget -= 16 + 9 * static_cast<int>(file.controls.size());
      AddVariables(&file.vars, "m", rng.Between(2, 6), rng, &taken);
      // A form-level variable named like a global one hides it inside the form.
      if (rng.Chance(25)) file.vars.push_back(rng.Pick(plan.globals));
      AddConsts(&file.consts, rng.Between(1, 3), rng, &taken);
      PlanEvents(plan, static_cast<int>(f), rng);
      // Has to come between PlanEvents, which leaves the lengths at zero, and PlanCallables, which
      // adds them up.
      for (int idx : file.procs) plan.procs[idx].bodyLines = BodyLines(rng);
    } else {
      AddVariables(&file.vars, "m", rng.Between(3, 8), rng, &taken);
      AddConsts(&file.consts, rng.Between(2, 5), rng, &taken);
    }
    PlanCallables(plan, static_cast<int>(f), budget - static_cast<int>(file.vars.size()), rng,
                  &publicNames);
  }
  // The order matters from here on. LinkCallers reads the partners and must see the extra dead
  // procedures as already marked, and sorting comes last because linking depends on the order in
  // which procedures were planned.
  PlanPartners(plan);
  PlanApis(plan);
  PlanDeadExtras(plan, rng, &publicNames);
  LinkCallers(plan, rng);
  for (FilePlan& file : plan.files) SortProcsByName(plan, file);
  return plan;
}

}  // namespace vexilo::bench
