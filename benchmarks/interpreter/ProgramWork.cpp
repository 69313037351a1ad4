// The programs' answers as the mains compute them, written to a given stream.
#include "ProgramWork.h"

#include <memory>

#include "interpreter/LanechartProgram.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"
#include "interpreter/SteppingPrograms.h"

namespace work {

// The model instance is built anew on every call, so its cost is part of each measured search.
void search(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out) {
  const ModelStates states = MatchingStates(std::make_shared<const ModelInstance>(model), trace);
  out << states.size() << '\n';
}

// Before a double colon only namespaces and types are looked up, so stepahead::answer names the
// program's namespace and not this function; the two functions below rely on the same rule.
void stepahead(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out) {
  stepahead::answer(OptionMap(), model, trace, out);
}

void stepundo(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out) {
  stepundo::answer(OptionMap(), model, trace, out);
}

void lanechart(const ozm::ModelDeclaration& model, const Trace& trace, std::ostream& out) {
  lanechart::answer(OptionMap(), model, trace, out);
}

}  // namespace work
