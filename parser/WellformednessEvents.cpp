// Well-formedness of the modelling events "optional" and "inevitable": each handler is silent
// or noisy on every path, and the answer is kept in the handler's Silent flag.
#include "ozm/StatementWalk.h"
#include "parser/SilentChecker.h"
#include "parser/WellformednessChecker.h"

namespace language {

bool WellformednessChecker::checkModeling(const ozm::Behaviour& behaviour) {
  SilentChecker analyser(behaviour);
  analyser.getFixedPoint(behaviour);
  return checkModelingStatement(behaviour.getStatement(), analyser);
}

bool WellformednessChecker::checkModelingStatement(const ozm::BehaviourStatement& top,
                                                   SilentChecker& analyser) {
  bool ok = true;
  ozm::walkStatements(top, [&](const ozm::BehaviourStatement& st) {
    if (st.asGuardedStatement() || st.asBlockingStatement() || st.asCompoundStatement())
      return ozm::Walk::Into;
    if (const ozm::OnEventStatement* onEvent = st.asOnEventStatement())
      ok = checkModelingTriggers(*onEvent, analyser) && ok;
    return ozm::Walk::Skip;
  });
  return ok;
}

bool WellformednessChecker::checkModelingTriggers(const ozm::OnEventStatement& onEvent,
                                                  SilentChecker& analyser) {
  bool ok = true;
  for (const ozm::EventInstance* trigger : onEvent.getEvents()) {
    if (trigger->getName() != "optional" && trigger->getName() != "inevitable") continue;
    // The handler is looked up afresh: an earlier trigger's update replaced the stored object.
    const auto& current = deref<ozm::OnEventStatement>(onEvent.getOid());
    const Silentness verdict = analyser.isSilent(current.getStatement());
    if (verdict == sDynamic) {
      error(getLocation(current.getStatement()),
            "Well-formedness error: Cannot determine silentness of modeling event");
      ok = FALSE();
      continue;
    }
    ozm::OnEventStatement copy(current);
    copy.setSilent(verdict == sSilent ? ozm::boolTrue : ozm::boolFalse);
    m_OM.update(copy);
  }
  return ok;
}

}  // namespace language
