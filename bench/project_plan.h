// The shape of a synthetic project before any text is written: its files, form controls,
// variables, procedures, and the calls that keep every live procedure reachable from an
// event procedure of a form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexilo::bench {

// One Windows API procedure of the fixed pool that Declare statements name.
struct ApiProc {
  const char* name;
  const char* lib;
  const char* alias;    // nullptr when the Declare has no Alias clause
  const char* params;   // the parameter list as declared, brackets included
  const char* returns;  // " As Integer" etc.; empty for a Sub
  int args;
};
const std::vector<ApiProc>& ApiPool();

struct Variable {
  std::string name;
  std::string type;  // "Integer", "String", ...; empty for a name with a type suffix
  bool isString = false;
  bool isArray = false;
};

struct ControlPlan {
  std::string className;
  std::string name;
  int index = -1;  // element of a control array; -1 when the control is single
  int level = 1;   // nesting depth below the form
  std::string caption;
};

struct ProcPlan {
  std::string name;
  int file = 0;  // index in ProjectPlan::files
  bool isFunction = false;
  std::string returnType;   // of a Function
  bool dollarName = false;  // a string Function written "Name$"
  bool isEvent = false;
  std::vector<Variable> params;
  bool byValFirst = false;
  bool dead = false;           // nothing calls it (or only itself)
  bool selfRecursive = false;  // calls itself and nothing else calls it
  int bodyLines = 0;
  std::vector<int> mustCall;  // procedures its body calls, so that they stay alive
};

enum class FileKind { Form, Global, Module };

struct FilePlan {
  std::string fileName;
  FileKind kind = FileKind::Module;
  int number = 0;  // 1-based among the files of its kind
  std::string formName;
  std::vector<ControlPlan> controls;
  std::vector<int> procs;  // indexes in ProjectPlan::procs, in file order
  std::vector<Variable> vars;
  std::vector<std::string> consts;
  std::vector<int> apis;      // indexes in ApiPool() declared in this file
  std::vector<int> partners;  // modules (file indexes) whose procedures this file calls
  std::vector<int> shows;     // forms (file indexes) this file shows
  int targetLines = 0;
};

struct ProjectPlan {
  std::string title;
  std::vector<FilePlan> files;  // in project file order: forms, GLOBAL.BAS, modules
  std::vector<ProcPlan> procs;
  std::vector<Variable> globals;
  std::vector<std::string> globalConsts;   // numeric
  std::vector<std::string> messageConsts;  // strings
  std::vector<int> moduleApis;  // APIs declared (publicly) in modules, callable everywhere
};

// files >= 3 (at least one form, the global module and one module); lines is the total
// wanted, approximately.
ProjectPlan PlanProject(int files, int64_t lines, uint64_t seed);

}  // namespace vexilo::bench
