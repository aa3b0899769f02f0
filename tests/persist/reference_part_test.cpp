// The reference part read with its pieces on threads, or read ahead, ends as the part read in
// turn, also where a piece cannot be read on its own.
#include "persist/reference_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexilo::persist {
namespace {

struct Outcome {
  bool read = false;
  std::string error;
  std::size_t position = 0;
  std::size_t listed = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome ReadWith(const std::string& text, int threads) {
  ItemReader reader(text);
  ReferencePart part;
  Outcome outcome;
  outcome.read = threads > 1 ? part.ReadOnThreads(reader, threads) : part.Read(reader);
  outcome.error = reader.error();
  outcome.position = reader.Position();
  outcome.listed = part.Listed().size();
  return outcome;
}

// Read ahead, with the part moved while its reading goes on, as a reader that keeps it does.
Outcome ReadAhead(const std::string& text, int threads) {
  ItemReader reader(text);
  ReferencePart started;
  started.StartReading(reader.Text(), 0, threads);
  ReferencePart part = std::move(started);
  Outcome outcome;
  outcome.read = part.ReadOnThreads(reader, threads);
  outcome.error = reader.error();
  outcome.position = reader.Position();
  outcome.listed = part.Listed().size();
  return outcome;
}

TEST(ReferencePartTest, ReadOnThreadsEndsAsReadInTurn) {
  const std::string section =
      "\"/P/A.BAS\"\r\n\"Work\"\r\n\"Go\",\"/P/B.BAS\"\r\n#END TOPROCS\r\n#END PROCREFS\r\n"
      "\"Total\"\r\n\"/P/B.BAS\"\r\n#END IDENT\r\n#END FILE\r\n";
  const std::string listed =
      "\"(listed files)\" 0000ABCD\r\n#END PROCREFS\r\n\"(files)\"\r\n\"/P/A.BAS\" 10 20\r\n"
      "#END IDENT\r\n#END FILE\r\n";
  const std::string whole = section + section + section + listed + "#END REFS\r\n";
  std::string odd = section;
  // A marker line inside a string splits a piece where Read does not.
  odd.replace(odd.find("Go"), 2, "G\r\n#END FILE\r\no");
  // A marker inside a line splits nothing.
  std::string inLine = section;
  inLine.replace(inLine.find("Go"), 2, "G#END FILE");
  std::string bareLf = section + section + listed + "#END REFS\r\n";
  for (std::size_t at; (at = bareLf.find('\r')) != std::string::npos;) bareLf.erase(at, 1);
  const std::vector<std::string> cases = {
      whole,
      section + odd + section + listed + "#END REFS\r\n",
      section + "\"/P/C.BAS\"\r\n#END PROCREFS\r\n#END FILEZ\r\n" + section + listed +
          "#END REFS\r\n",
      whole.substr(0, whole.size() / 2),
      section + section + "#END REFS\r\n",
      listed + section + "#END REFS\r\n",
      section + inLine + section + listed + "#END REFS\r\n",
      bareLf,
      section + section.substr(0, section.size() - 2),
      section + section.substr(0, section.size() - 1),
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Outcome inTurn = ReadWith(cases[k], 1);
    EXPECT_EQ(ReadWith(cases[k], 4), inTurn) << "case " << k;
    EXPECT_EQ(ReadAhead(cases[k], 4), inTurn) << "case " << k;
    EXPECT_EQ(ReadAhead(cases[k], 1), inTurn) << "case " << k;
  }
  EXPECT_TRUE(ReadWith(whole, 4).read);
  EXPECT_EQ(ReadWith(whole, 4).listed, 1u);
  // A reading begun and never waited for ends with the part.
  ReferencePart dropped;
  dropped.StartReading(whole, 0, 4);
}

}  // namespace
}  // namespace vexilo::persist
