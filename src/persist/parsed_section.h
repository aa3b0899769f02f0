// One file's section of an analysis file, parsed apart from the tables: parsing needs
// nothing of the project, so it can run on a worker thread ahead of phase 1, which then
// only adds the records in the file's turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records.h"
#include "persist/anl_items.h"

namespace vexilo::persist {

struct ParsedSection {
  // The fields of a procedure record the file holds; a declaration has no decision count.
  struct Procedure {
    std::string name;  // cut to length
    int64_t commentPos = 0;
    int32_t commentLines = 0, declLine = 0, codeLines = 0, decisions = 0;
    bool isPublic = false, isFunction = false, isDLL = false;
    std::string_view alias, declText, libPath;  // a declaration's
    // The record these fields make, for fileIdx.
    ProcRecord Record(int32_t fileIdx);
  };

  bool isForm = false, isMinimizable = false, isMDIChild = false, isMDIForm = false;
  bool hasOptionExplicit = false;
  std::string_view formName;
  int32_t codeLines = 0;
  float version = 0;
  // Every procedure line in order; once the section is parsed whole, those that are no
  // declarations are in records instead, made here rather than in the file's turn (their
  // names moved out of procs), with the trimmed names of the public ones in publicNames.
  std::vector<Procedure> procs;
  int32_t declarations = 0;  // of procs, those that are DLL declarations
  std::vector<ProcRecord> records;
  std::vector<std::string> publicNames;
  // The identifier lines, from the first to the "#END IDENTS" that ends them, checked but
  // kept as text: a project can declare hundreds of thousands of names, and records of them
  // all beside the tables would double the memory a reopen takes. ForEachIdentifier reads
  // them.
  std::string_view identifierItems;
  // Which identifiers repeat the name of one before them in the section (their positions in
  // it, rising), as adding them to the tables would find: known only when identifiersChecked,
  // which a section of very many identifiers is not (the table of their names would take
  // more memory than the section).
  std::vector<uint32_t> repeatedIdentifiers;
  bool identifiersChecked = false;
  std::vector<ControlRecord> controls;  // as the tables will hold them
  // The local names of the procedures that are no declarations, in table order and cut to
  // length, made here rather than in the file's turn: localCounts[k] of them for the k-th
  // such procedure. Empty for a file of an older writer.
  std::vector<LocalNameRecord> locals;
  std::vector<int32_t> localCounts;
  TextPool localTexts;  // the names of locals
  // The reader the views point into, when the section was parsed by a reader of its own.
  std::unique_ptr<ItemReader> reader;
};

// Each identifier line of a parsed section, in order.
struct ParsedIdentifier {
  std::string_view name, extra, typeName;
  bool isGlobal = false, isConst = false;
};
// The next identifier line; false at "#END IDENTS" or on damage (then the reader's error).
bool ReadIdentifierLine(ItemReader& items, ParsedIdentifier* ident);
template <typename Visit>
void ForEachIdentifier(const ParsedSection& section, Visit visit) {
  ItemReader items(section.identifierItems, ItemReader::Borrow{});
  ParsedIdentifier ident;
  while (ReadIdentifierLine(items, &ident)) visit(ident);
}

// Parses a section from after its date-time item to its "#END FILE". False when it does not
// read whole; the reader's error is then set unless the damage is the layout itself.
bool ParseSection(ItemReader& items, ParsedSection& section);

}  // namespace vexilo::persist
