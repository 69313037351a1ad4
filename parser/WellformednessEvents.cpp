// Well-formedness of the modelling events "optional" and "inevitable": each handler is silent
// or noisy on every path, and the answer is kept in the handler's Silent flag.
#include <algorithm>

#include "ozm/Lists.h"
#include "parser/SilentChecker.h"
#include "parser/StatementOrder.h"
#include "parser/WellformednessChecker.h"

namespace language {

bool isModelingTrigger(const ozm::EventInstance& trigger) {
  return trigger.getName() == "optional" || trigger.getName() == "inevitable";
}

bool WellformednessChecker::checkModeling(const ozm::Behaviour& behaviour,
                                          const StatementOrder& order) {
  if (m_ModelingHandlersNoted) std::sort(m_ModelingHandlers.begin(), m_ModelingHandlers.end());
  SilentChecker analyser(behaviour);
  analyser.getFixedPoint(behaviour);
  return checkModelingStatement(order, analyser);
}

bool WellformednessChecker::checkModelingStatement(const StatementOrder& order,
                                                   SilentChecker& analyser) {
  bool ok = true;
  auto mayHaveModelingTrigger = [this](OID handler) {
    return !m_ModelingHandlersNoted ||
           std::binary_search(m_ModelingHandlers.begin(), m_ModelingHandlers.end(), handler);
  };
  using K = ozm::BehaviourStatementKind;
  order.walk([&](const ozm::BehaviourStatement& st, K kind) {
    if (kind == K::GuardedStatement || kind == K::BlockingStatement || kind == K::CompoundStatement)
      return ozm::Walk::Into;
    if (kind == K::OnEventStatement && mayHaveModelingTrigger(st.getOid()))
      ok = checkModelingTriggers(*st.asOnEventStatement(), analyser) && ok;
    return ozm::Walk::Skip;
  });
  return ok;
}

bool WellformednessChecker::checkModelingTriggers(const ozm::OnEventStatement& onEvent,
                                                  SilentChecker& analyser) {
  // Most handlers have none: their list is read without a copy.
  bool any = false;
  for (const ozm::EventInstance* trigger : ozm::triggersOf(onEvent))
    any = any || isModelingTrigger(*trigger);
  if (!any) return true;
  bool ok = true;
  for (const ozm::EventInstance* trigger : ozm::triggersOf(onEvent)) {
    if (!isModelingTrigger(*trigger)) continue;
    const Silentness verdict = analyser.isSilent(onEvent.getStatement());
    if (verdict == sDynamic) {
      error(getLocation(onEvent.getStatement()),
            "Well-formedness error: Cannot determine silentness of modeling event");
      ok = FALSE();
      continue;
    }
    // A plain property, written in place: the handler and its list stay as they are.
    m_OM.editProperties<ozm::OnEventStatement>(onEvent.getOid(), [&](ozm::OnEventStatement& h) {
      h.setSilent(verdict == sSilent ? ozm::boolTrue : ozm::boolFalse);
    });
  }
  return ok;
}

}  // namespace language
