// Procedure bodies: statements are drawn from weighted kinds, compound ones nest at most four
// levels, and the calls the plan requires are spread evenly over the body.
#include "bench/body_writer.h"

#include <algorithm>

namespace vexilo::bench {
namespace {

// Writes random but repeatable Basic code for one planned procedure. MakeFileScope first collects
// what a file's code may name; WriteProcedureBody then runs a fresh BodyWriter, which declares
// locals, fills a line budget with nested blocks and statements, and works in the calls the plan
// requires. The expression methods build the text of the statements from the names in scope. Every
// choice is drawn from the one Random passed in, so adding, removing or reordering a draw changes
// the text that follows it.
constexpr int kMaxDepth = 4;

// Texts as written between the quotes, inner quotes already doubled.
constexpr const char* kTexts[] = {"Order saved.",
                                  "Customer, order and invoice",
                                  "Say \"\"Yes\"\", then press OK",
                                  "C:\\DATA\\ORDERS.DAT",
                                  "Name, Street, City, Phone",
                                  "Total: ",
                                  "The file \"\"%1\"\" cannot be opened, sorry",
                                  "",
                                  "OK",
                                  " items, ",
                                  "#,##0.00",
                                  "Don't save the changes?",
                                  "A, B, C",
                                  "Print \"\"report\"\" now",
                                  "Ready",
                                  "Call Update Now, or Then Else"};
constexpr const char* kComments[] = {"' Check the totals before going on.",
                                     "' Nothing to do when the list is empty.",
                                     "' The old format kept the count in the first line.",
                                     "' TODO: ask the user first",
                                     "' Keep the current entry, the next call needs it.",
                                     "' Same order as the columns of the report."};
constexpr const char* kLocalNums[] = {"n",     "k",   "Pos",    "Total", "Result",
                                      "Found", "Idx", "Answer", "Temp"};
constexpr const char* kLocalStrs[] = {"Msg", "Buffer", "Key", "Line1", "Title"};

// Basic names ignore case, so Idx and IDX have to clash. Setting bit 0x20 folds ASCII capitals
// onto small letters; the sizes are compared first because std::equal reads name as far as n goes.
bool NameTaken(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return (a | 0x20) == (b | 0x20);
        }))
      return true;
  return false;
}

// Lives for one procedure and owns only its name lists and counters. The plan, scope, generator
// and output are held by reference and must outlive it.
class BodyWriter {
 public:
  BodyWriter(const ProjectPlan& plan, const FileScope& scope, const ProcPlan& proc, Random& rng,
             SourceText& out)
      : plan_(plan),
        scope_(scope),
        proc_(proc),
        file_(plan.files[proc.file]),
        rng_(rng),
        out_(out) {}

  void Write() {
    // Has to come first: the expressions written later pick from the name lists filled here.
    DeclareLocals();
    const int budget = std::max(1, proc_.bodyLines);
    // Spacing counted in statements, not lines. A budget of 30 with 4 required calls gives 30 / 5
    // = 6, a call at each sixth statement; with more calls than lines the quotient is 0 and is
    // raised to 1.
    callEvery_ = std::max(1, budget / (static_cast<int>(proc_.mustCall.size()) + 1));
    const bool handler = budget > 10 && rng_.Chance(15);
    if (handler) out_.Line(1, "On Error GoTo ErrHandler");
    // The guard and the falling argument let the recursion end. The text names Depth literally, so
    // the plan has to give such a procedure a parameter of that name.
    if (proc_.selfRecursive) out_.Line(1, "If Depth > 0 Then " + proc_.name + " Depth - 1");
    // The block stops when its lines are used up, whether or not the required calls are through;
    // the loop after it writes those left over, so none is lost.
    Block(1, budget);
    while (next_ < proc_.mustCall.size()) RequiredCall(1);
    // A Basic function returns what was last assigned to its own name, so this comes after the
    // block and before any Exit Function.
    if (proc_.isFunction) out_.Line(1, proc_.name + " = " + (IsString() ? StrExpr() : NumExpr()));
    if (handler) {
      // Without this exit the normal path would run on into the handler below the label.
      out_.Line(1, proc_.isFunction ? "Exit Function" : "Exit Sub");
      out_.Line(0, "ErrHandler:");
      out_.Line(1, "MsgBox Error$, 48, " + rng_.Pick(plan_.messageConsts));
      out_.Line(1, "Resume Next");
    }
  }

 private:
  bool IsString() const { return proc_.returnType == "String"; }

  void DeclareLocals() {
    std::vector<std::string> taken;
    for (const Variable& p : proc_.params) {
      taken.push_back(p.name);
      (p.isString ? paramStrs_ : paramNums_).push_back(p.name);
    }
    // Bodies of one or two lines get no locals. Parameters are already listed by then, and
    // loopVars_ stays empty, which WithIndex allows for.
    if (proc_.bodyLines < 3) return;
    std::string dims = "Dim i As Integer";
    loopVars_.push_back("i");
    if (proc_.bodyLines > 20) {
      dims += ", j As Integer";
      loopVars_.push_back("j");
    }
    // An upper limit: a draw whose name is already taken is skipped and not repeated.
    const int extra = rng_.Between(0, 3);
    for (int e = 0; e < extra; ++e) {
      const bool str = rng_.Chance(35);
      std::string name = str ? rng_.Pick(kLocalStrs) : rng_.Pick(kLocalNums);
      if (NameTaken(taken, name)) continue;
      // Stored without the $ suffix, so Msg and Msg$ are not both declared.
      taken.push_back(name);
      if (str && rng_.Chance(40)) {
        dims += ", " + name + "$";
        // The suffix stays part of the listed name, so later uses are spelled as in the
        // declaration.
        localStrs_.push_back(name + "$");
      } else {
        dims += ", " + name + (str ? " As String" : rng_.Chance(70) ? " As Integer" : " As Long");
        (str ? localStrs_ : localNums_).push_back(name);
      }
    }
    out_.Line(1, dims);
    // A local of a global's name hides the global in this procedure.
    if (rng_.Chance(8) && !scope_.globalNums.empty()) {
      const Variable& g = *rng_.Pick(scope_.globalNums);
      // Arrays are passed over because the new local is a plain variable that is used without an
      // index. The taken test prevents a second declaration of the same name.
      if (!g.isArray && !NameTaken(taken, g.name)) {
        out_.Line(1, "Dim " + g.name + " As " + (g.type.empty() ? "Integer" : g.type));
        localNums_.push_back(g.name);
      }
    }
    if (rng_.Chance(6)) {
      out_.Line(1, "Static Calls As Integer");
      localNums_.push_back("Calls");
    }
    if (rng_.Chance(5)) out_.Line(1, "Const LOCAL_LIMIT = " + std::to_string(rng_.Between(2, 99)));
  }

  int Used(int start) const { return out_.lines() - start; }

  // Writes statements until at least budget lines have been added at this level and below. The
  // budget is a target and not a limit: a compound statement begun near the end may run past it.
  void Block(int depth, int budget) {
    const int start = out_.lines();
    while (Used(start) < budget) {
      const int left = budget - Used(start);
      // Compounds open only at depths 1 to 3, so the deepest statements stand at depth 4, which
      // bounds the recursion. Two lines are set aside for the opening and closing: with 10 lines
      // left, inner is 1 to 8, and it is never above 12.
      if (depth < kMaxDepth && left >= 3 && rng_.Chance(30))
        Compound(depth, rng_.Between(1, std::min(left - 2, 12)));
      else
        Statement(depth);
    }
  }

  void Compound(int depth, int inner) {
    // The rolls give If 40 %, Select 15 %, For 20 %, Do 15 % and While 10 %. When no loop variable
    // is free, the share of For falls to Do.
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 40) {
      IfBlock(depth, inner);
    } else if (roll < 55) {
      SelectBlock(depth, inner);
    } else if (roll < 75 && loopDepth_ < loopVars_.size()) {
      // loopDepth_ counts the open For loops, so the outer one takes i and one inside it j, and a
      // running counter is never reused. It is lowered after Next, which frees the variable for a
      // following loop.
      const std::string& v = loopVars_[loopDepth_++];
      out_.Line(depth,
                Cat({"For ", v, " = ", rng_.Chance(50) ? "1" : "0", " To ", NumAtom(false)}));
      Block(depth + 1, inner);
      out_.Line(depth, "Next " + v);
      --loopDepth_;
    } else if (roll < 90) {
      DoBlock(depth, inner);
    } else {
      out_.Line(depth, "While " + Condition());
      Block(depth + 1, inner);
      out_.Line(depth, "Wend");
    }
  }

  void IfBlock(int depth, int inner) {
    out_.Line(depth, "If " + Condition() + " Then");
    const bool elseIf = inner >= 4 && rng_.Chance(30);
    const bool otherwise = inner >= 2 && rng_.Chance(45);
    // The two flags add as 0 or 1, and only the sum decides the shape: 1 is a bare If, 2 adds Else
    // whichever flag was drawn, and 3 has ElseIf and Else. An inner of 9 in three parts gives 3
    // lines each.
    const int parts = 1 + elseIf + otherwise;
    const int each = std::max(1, inner / parts);
    Block(depth + 1, each);
    if (parts == 3) {
      out_.Line(depth, "ElseIf " + Condition() + " Then");
      Block(depth + 1, each);
    }
    if (parts >= 2) {
      out_.Line(depth, "Else");
      Block(depth + 1, each);
    }
    out_.Line(depth, "End If");
  }

  void SelectBlock(int depth, int inner) {
    const bool text = rng_.Chance(30);
    // UCase$ matches the labels, which are single capital letters.
    out_.Line(depth, "Select Case " + (text ? "UCase$(" + StrVar() + ")" : NumVar()));
    const int cases = rng_.Between(2, 5);
    // At least one line per case, so five cases with an inner of 2 still write five lines between
    // their labels.
    const int each = std::max(1, inner / cases);
    for (int c = 0; c < cases; ++c) {
      // Else is offered for the last case only, since Basic wants it at the end. For c = 2 the
      // other labels are "C" in quotes for text, and Is > 30, 4, 5 or plain 2 for numbers.
      std::string label;
      if (c == cases - 1 && rng_.Chance(50))
        label = "Else";
      else if (text)
        label = {'"', static_cast<char>('A' + c), '"'};
      else if (rng_.Chance(20))
        label = "Is > " + std::to_string(10 * c + 10);
      else if (rng_.Chance(25))
        label = std::to_string(2 * c) + ", " + std::to_string(2 * c + 1);
      else
        label = std::to_string(c);
      out_.Line(depth, "Case " + label);
      Block(depth + 1, each);
    }
    out_.Line(depth, "End Select");
  }

  void DoBlock(int depth, int inner) {
    // The loop is tested at one end only: forms 0 and 2 put the condition on Do, form 1 on Loop.
    const int form = static_cast<int>(rng_.Below(3));
    out_.Line(depth, form == 0   ? "Do While " + Condition()
                     : form == 1 ? "Do"
                                 : "Do Until " + Condition());
    if (rng_.Chance(30)) out_.Line(depth + 1, "If " + Condition() + " Then Exit Do");
    Block(depth + 1, inner);
    out_.Line(depth, form == 1 ? "Loop Until " + Condition() : "Loop");
  }

  // A simple statement, now and then with a comment after it.
  void Emit(int depth, std::string line) {
    // The comment goes on the same line, so the statement still counts as one line of the budget.
    if (rng_.Chance(18)) line += std::string("  ") + rng_.Pick(kComments);
    out_.Line(depth, line);
  }

  void Statement(int depth) {
    // Required calls go before the random choice once enough statements have passed. The counter
    // runs across nested blocks, so the spacing holds over the whole body.
    ++sinceCall_;
    if (next_ < proc_.mustCall.size() && sinceCall_ >= callEvery_) {
      RequiredCall(depth);
      return;
    }
    // A kind whose list is empty hands its share to the next test that holds: a roll of 51 without
    // APIs becomes a control statement, or without controls, shown forms and APIs a one-line If.
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 22) {
      Emit(depth, Cat({NumVar(), " = ", NumExpr()}));
    } else if (roll < 34) {
      Emit(depth, Cat({StrVar(), " = ", StrExpr()}));
    } else if (roll < 50) {
      // -1 means there is nothing suitable to call, and a plain assignment takes the place of the
      // call.
      const int target = RandomCallable();
      if (target >= 0)
        CallStatement(plan_.procs[target], depth);
      else
        Emit(depth, Cat({NumVar(), " = ", NumExpr()}));
    } else if (roll < 54 && !scope_.apis.empty()) {
      ApiCall(depth);
    } else if (roll < 64 && !scope_.controls.empty()) {
      ControlStatement(depth);
    } else if (roll < 68 && !file_.shows.empty()) {
      FormStatement(depth);
    } else if (roll < 76) {
      Emit(depth, Cat({"If ", Condition(), " Then ", NumVar(), " = ", NumAtom(true)}));
    } else if (roll < 80) {
      out_.Line(depth, rng_.Pick(kComments));
    } else if (roll < 84) {
      static constexpr int kStyles[] = {0, 16, 32, 48, 64};
      Emit(depth, Cat({"MsgBox ", StrExpr(), ", ", std::to_string(rng_.Pick(kStyles)), ", ",
                       rng_.Pick(plan_.messageConsts)}));
    } else if (roll < 88) {
      static constexpr const char* kBuiltins[] = {"DoEvents", "Beep", "Screen.MousePointer = 11",
                                                  "Screen.MousePointer = 0"};
      Emit(depth, rng_.Chance(50) ? "Debug.Print " + StrExpr() : rng_.Pick(kBuiltins));
    } else {
      Emit(depth, Cat({NumVar(), " = ", NumVar(), " + ", std::to_string(rng_.Between(1, 9))}));
    }
  }

  // Callers check next_ against the size of mustCall first. Resetting the counter starts the
  // spacing to the following call.
  void RequiredCall(int depth) {
    sinceCall_ = 0;
    CallStatement(plan_.procs[proc_.mustCall[next_++]], depth);
  }

  // A live procedure this one may call: mostly its own file's, else a partner module's.
  int RandomCallable() {
    const int roll = static_cast<int>(rng_.Below(100));
    // About 50 % own file, 47 % partner modules and 3 % any module. An empty list passes its share
    // on: without own procedures a roll of 20 goes to the partners.
    const std::vector<int>& from = roll < 50 && !scope_.ownProcs.empty()       ? scope_.ownProcs
                                   : roll < 97 && !scope_.partnerProcs.empty() ? scope_.partnerProcs
                                                                               : scope_.anyProcs;
    if (from.empty()) return -1;
    const int target = rng_.Pick(from);
    // Compares addresses, so proc_ has to be an element of plan_.procs and not a copy. This keeps
    // random draws from making a procedure call itself without a guard.
    return &plan_.procs[target] == &proc_ ? -1 : target;
  }

  std::string Args(const std::vector<Variable>& params) {
    std::string args;
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (i) args += ", ";
      // NumAtom(false) writes no function call, which ends the recursion from NumAtom through Args
      // and back.
      args += params[i].isString ? StrAtom() : NumAtom(false);
    }
    return args;
  }

  std::string CallName(const ProcPlan& p) { return p.name + (p.dollarName ? "$" : ""); }

  // Functions are assigned to a variable of their type. A Sub is written either as Call Name(a, b)
  // or as Name a, b, since Basic wants the parentheses only with Call; without arguments both
  // forms drop them.
  void CallStatement(const ProcPlan& p, int depth) {
    const std::string args = Args(p.params);
    std::string line;
    if (p.isFunction) {
      const std::string lhs = p.returnType == "String" ? StrVar() : NumVar();
      line = lhs + " = " + CallName(p) + "(" + args + ")";
    } else if (rng_.Chance(35)) {
      line = "Call " + p.name + (args.empty() ? "" : "(" + args + ")");
    } else {
      line = p.name + (args.empty() ? "" : " " + args);
    }
    Emit(depth, line);
  }

  void ApiCall(int depth) {
    // scope_.apis holds positions in the pool, not names.
    const ApiProc& api = ApiPool()[rng_.Pick(scope_.apis)];
    std::string args;
    for (int i = 0; i < api.args; ++i) args += (i ? ", " : "") + NumAtom(false);
    if (api.returns[0] == '\0')
      Emit(depth, std::string(api.name) + (args.empty() ? "" : " " + args));
    else
      Emit(depth, NumVar() + " = " + api.name + "(" + args + ")");
  }

  std::string ControlRef(const ControlPlan& c) {
    if (c.index < 0) return c.name;
    // c is the last control of its name, so its index is the top of the control array and a
    // literal from 0 to it stays in range, given that the elements are numbered upwards from 0.
    return c.name + "(" + (rng_.Chance(40) ? std::to_string(rng_.Between(0, c.index)) : NumVar()) +
           ")";
  }

  void ControlStatement(int depth) {
    const ControlPlan& c = *rng_.Pick(scope_.controls);
    const std::string ref = ControlRef(c);
    const std::string& k = c.className;
    if (k == "TextBox") {
      Emit(depth, rng_.Chance(50) ? ref + ".Text = " + StrExpr()
                                  : StrVar() + " = Trim$(" + ref + ".Text)");
    } else if (k == "Label") {
      Emit(depth, ref + ".Caption = " + StrExpr());
    } else if (k == "OptionButton" || k == "CheckBox") {
      Emit(depth, Cat({"If ", ref, ".Value Then ", NumVar(), " = ", NumAtom(false)}));
    } else if (k == "ListBox" || k == "ComboBox") {
      Emit(depth,
           rng_.Chance(60) ? ref + ".AddItem " + StrExpr() : NumVar() + " = " + ref + ".ListIndex");
    } else {
      Emit(depth, Cat({ref, rng_.Chance(50) ? ".Enabled = " : ".Visible = ",
                       rng_.Chance(50) ? "True" : "False"}));
    }
  }

  void FormStatement(int depth) {
    const std::string& form = plan_.files[rng_.Pick(file_.shows)].formName;
    static constexpr const char* kForms[] = {".Show", ".Show 1", ".Hide", ".Caption = "};
    // Drawn before the Unload choice and dropped when that wins. Of the four texts only the
    // caption needs a value after it.
    const std::string op = rng_.Pick(kForms);
    if (rng_.Chance(15))
      Emit(depth, "Unload " + form);
    else
      Emit(depth, form + op + (op == ".Caption = " ? StrAtom() : ""));
  }

  // Picks a name by roll: below 50 a local, below 65 a parameter, below 82 a file variable, else a
  // global. Empty lists are passed over, so a roll of 30 without locals tries parameters, then
  // file variables, then globals. With no variables at the end it returns the first local or the
  // fallback. The result is a reference into one of the lists, and *array is set on each path.
  const std::string& PickName(const std::vector<std::string>& locals,
                              const std::vector<std::string>& params,
                              const std::vector<const Variable*>& fileVars,
                              const std::vector<const Variable*>& globals,
                              const std::string& fallback, bool* array) {
    *array = false;
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 50 && !locals.empty()) return rng_.Pick(locals);
    if (roll < 65 && !params.empty()) return rng_.Pick(params);
    const bool fileFirst = roll < 82 ? !fileVars.empty() : globals.empty();
    const std::vector<const Variable*>& vars = fileFirst ? fileVars : globals;
    if (vars.empty()) return locals.empty() ? fallback : locals[0];
    const Variable& v = *rng_.Pick(vars);
    *array = v.isArray;
    return v.name;
  }

  std::string WithIndex(const std::string& name, bool array) {
    // Arrays are indexed by the first loop variable even outside a loop, or by 1 in bodies too
    // short to declare one.
    return array ? name + "(" + (loopVars_.empty() ? "1" : loopVars_[0]) + ")" : name;
  }
  std::string NumVar() {
    bool array;
    const std::string& name =
        PickName(localNums_, paramNums_, scope_.fileNums, scope_.globalNums, kNumFallback, &array);
    return WithIndex(name, array);
  }
  std::string StrVar() {
    bool array;
    const std::string& name =
        PickName(localStrs_, paramStrs_, scope_.fileStrs, scope_.globalStrs, kStrFallback, &array);
    return WithIndex(name, array);
  }

  // calls allows a numeric function call as the atom. Only rolls 62 to 71 try it; when it is not
  // allowed, or the target drawn is no numeric function, they fall through to the hexadecimal
  // literal.
  std::string NumAtom(bool calls) {
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 40) return NumVar();
    if (roll < 55)
      return rng_.Pick(roll < 48 || file_.consts.empty() ? plan_.globalConsts : file_.consts);
    if (roll < 62) return "Len(" + StrVar() + ")";
    if (calls && roll < 72) {
      const int target = RandomCallable();
      if (target >= 0 && plan_.procs[target].isFunction &&
          plan_.procs[target].returnType != "String")
        return CallName(plan_.procs[target]) + "(" + Args(plan_.procs[target].params) + ")";
    }
    // Decimal digits are also hexadecimal ones, so the literal is well formed, though its value
    // differs: &H80 is 128.
    if (roll < 75) return "&H" + std::to_string(rng_.Between(1, 80));
    return std::to_string(rng_.Between(0, 500));
  }
  std::string NumExpr() {
    static constexpr const char* kOps[] = {" + ", " - ", " * ", " \\ ", " Mod "};
    // Only the first operand may hold a function call; the later ones are plain atoms.
    std::string e = NumAtom(true);
    // Cat reads e through a view but builds a new string, so e is replaced only after it has been
    // copied.
    if (rng_.Chance(70)) e = Cat({e, rng_.Pick(kOps), NumAtom(false)});
    if (rng_.Chance(10)) e = Cat({"(", e, ")", rng_.Pick(kOps), NumAtom(false)});
    return e;
  }
  std::string StrAtom() {
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 40) return StrVar();
    if (roll < 75) return QuotedText(rng_);
    if (roll < 85) return rng_.Pick(plan_.messageConsts);
    if (roll < 92) return "Format$(" + NumVar() + ", \"0.00\")";
    return Cat({"Left$(", StrVar(), ", ", std::to_string(rng_.Between(1, 12)), ")"});
  }
  std::string StrExpr() {
    std::string e = StrAtom();
    if (rng_.Chance(55)) e += " & " + StrAtom();
    if (rng_.Chance(15)) e += " & Str$(" + NumVar() + ")";
    return e;
  }
  // Numbers take any of the comparisons, text only = and <>.
  std::string Condition() {
    static constexpr const char* kCmp[] = {" > ", " < ", " = ", " <> ", " >= "};
    const int roll = static_cast<int>(rng_.Below(100));
    if (roll < 55) return Cat({NumVar(), rng_.Pick(kCmp), NumAtom(true)});
    if (roll < 70) return Cat({StrVar(), rng_.Chance(50) ? " = " : " <> ", StrAtom()});
    if (roll < 85)
      return Cat({NumVar(), rng_.Pick(kCmp), NumAtom(false), rng_.Chance(50) ? " And " : " Or ",
                  NumVar(), rng_.Pick(kCmp), NumAtom(false)});
    return "Not " + NumVar();
  }

  // Properties to write to when no variable of the kind is in scope.
  static inline const std::string kNumFallback = "Screen.MousePointer";
  // A string object and not a literal, because PickName returns a reference and a temporary would
  // be gone by the time it is used.
  static inline const std::string kStrFallback = "Screen.ActiveForm.Tag";

  const ProjectPlan& plan_;
  const FileScope& scope_;
  const ProcPlan& proc_;
  const FilePlan& file_;
  Random& rng_;
  SourceText& out_;
  // Names as they are written in the code, split by kind. They are filled by DeclareLocals and not
  // changed afterwards, so references into them stay valid.
  std::vector<std::string> localNums_, localStrs_, paramNums_, paramStrs_, loopVars_;
  std::size_t loopDepth_ = 0;
  std::size_t next_ = 0;  // the next required call
  int callEvery_ = 1;
  int sinceCall_ = 0;
};

// Appends positions in plan.procs. Leaving out dead procedures keeps random calls from bringing
// them to life, and event procedures are not called from code here.
void AddLiveProcs(const ProjectPlan& plan, const FilePlan& file, std::vector<int>* out) {
  for (int p : file.procs)
    if (!plan.procs[p].dead && !plan.procs[p].isEvent) out->push_back(p);
}

}  // namespace

std::string QuotedText(Random& rng) {
  std::string quoted(1, '"');
  quoted += rng.Pick(kTexts);
  quoted += '"';
  return quoted;
}

// The scope points into the plan's own controls and variables, so the plan must outlive it and its
// vectors must not grow meanwhile.
FileScope MakeFileScope(const ProjectPlan& plan, int file) {
  FileScope scope;
  const FilePlan& f = plan.files[file];
  AddLiveProcs(plan, f, &scope.ownProcs);
  for (int m : f.partners) AddLiveProcs(plan, plan.files[m], &scope.partnerProcs);
  for (const FilePlan& other : plan.files)
    if (other.kind == FileKind::Module) AddLiveProcs(plan, other, &scope.anyProcs);
  scope.apis = plan.moduleApis;
  // An API that a module already offers is not added twice, which would raise its chance of being
  // drawn.
  for (int api : f.apis)
    if (std::find(scope.apis.begin(), scope.apis.end(), api) == scope.apis.end())
      scope.apis.push_back(api);
  // Keeps the last of each run of equal names, so three elements of one control array leave a
  // single entry with the highest index. This relies on the elements standing side by side.
  for (std::size_t c = 0; c < f.controls.size(); ++c)
    if (c + 1 == f.controls.size() || f.controls[c + 1].name != f.controls[c].name)
      scope.controls.push_back(&f.controls[c]);
  for (const Variable& v : f.vars) (v.isString ? scope.fileStrs : scope.fileNums).push_back(&v);
  for (const Variable& v : plan.globals)
    (v.isString ? scope.globalStrs : scope.globalNums).push_back(&v);
  return scope;
}

// proc has to be an element of plan.procs, and scope the one made for its file.
void WriteProcedureBody(const ProjectPlan& plan, const FileScope& scope, const ProcPlan& proc,
                        Random& rng, SourceText& out) {
  BodyWriter(plan, scope, proc, rng, out).Write();
}

}  // namespace vexilo::bench
