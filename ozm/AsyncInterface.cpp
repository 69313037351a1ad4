// Interfaces of asynchronous ports.
//
// The protocol: while idle, "req" makes the port busy and "clr" is illegal; while busy, "req"
// is illegal, "clr" makes it idle again, and it eventually answers "ack" by itself.
#include "ozm/AsyncInterface.h"

#include <string>

#include "ozm/BuilderProtocol.h"
#include "ozm/Builders.h"
#include "ozm/BuiltinContent.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/LocationCopy.h"
#include "ozm/ParameterCopy.h"
#include "ozm/StatementBuilders.h"

namespace ozm {

namespace {

constexpr char IdleVariable[] = "idle";

/// Builds the generated nodes in a fixed order (the order fixes their OIDs), each placed at the
/// port before it is stored.
class AsyncBuilder {
 public:
  AsyncBuilder(om::ObjectModel& OM, const Location& loc) : m_OM(OM), m_At(PlacementOf(loc)) {}

  const Placement& at() const { return m_At; }

  OID eventDeclaration(EventDirection dir, const std::string& nm, const OidVec& params) {
    return constructEventDeclaration(m_OM, dir, "void", nm, params, m_At);
  }

  OID boolConstant(const std::string& value) {
    return constructBoolConstantExpression(m_OM, value, m_At);
  }

  /// The instance and its event reference carry the location.
  OID eventInstance(const std::string& event) {
    return constructEventInstance(m_OM, "", event, false, OidVec(), {m_At, m_At, {}});
  }

  OID inevitableInstance() { return constructInevitableInstance(m_OM, m_At); }

  /// The assignment of an already built constant; it and its variable reference carry the location.
  OID assignIdle(OID constant) {
    return constructAssignmentBehaviourStatement(m_OM, IdleVariable, constant, m_At, m_At);
  }

  /// The statement and its action expression carry the location.
  OID illegal() { return constructIllegalStatement(m_OM, m_At); }

  OID onEvent(OID event, OID statement) {
    return constructOnEventStatement(m_OM, event, statement, m_At);
  }

  OID compound(const OidVec& statements) {
    return constructCompoundBehaviourStatement(m_OM, statements, m_At);
  }

  OID idleName() { return constructNamedExpression(m_OM, IdleVariable, false, OidVec(), m_At); }

  OID guarded(OID condition, const OidVec& handlers) {
    const OID guard = constructExpressionGuard(m_OM, condition, m_At);
    const OID body = compound(handlers);
    return constructGuardedStatement(m_OM, guard, body, m_At);
  }

  OID idleVariable() {
    const OID initial = boolConstant("true");
    return constructVariableDeclaration(m_OM, "bool", IdleVariable, initial, m_At, m_At);
  }

  /// While idle: req makes the port busy, clr is illegal.
  OID idleGuard() {
    const OID falseValue = boolConstant("false");
    const OID request = eventInstance("req");
    const OID onRequest = onEvent(request, assignIdle(falseValue));
    const OID clear = eventInstance("clr");
    const OID onClear = onEvent(clear, illegal());
    return guarded(idleName(), {onRequest, onClear});
  }

  /// While busy: req is illegal, clr makes the port idle, and ack comes by itself.
  OID busyGuard() {
    const OID request = eventInstance("req");
    const OID onRequest = onEvent(request, illegal());
    const OID trueValue = boolConstant("true");
    const OID clear = eventInstance("clr");
    const OID onClear = onEvent(clear, assignIdle(trueValue));
    const OID acknowledge = acknowledgeHandler();
    const OID notIdle = constructNotExpression(m_OM, idleName(), m_At);
    return guarded(notIdle, {onRequest, onClear, acknowledge});
  }

  /// The behaviour around the idle variable and the two guards, stored whole. It takes the
  /// identity of the empty body that a behaviour comes with, as the body it holds was made before.
  OID behaviour(OID idle, OID top) {
    auto built = build<Behaviour>(m_OM);
    om::OidGenerator::instance().getNewOid();
    built->setName("");
    built->addToVariables(idle);
    built->setStatement(deref<CompoundStatement>(top, m_OM));
    return storeAt(m_OM, std::move(built), m_At).getOid();
  }

 private:
  OID acknowledgeHandler() {
    const OID ack = constructNameStatement(m_OM, "ack", false, OidVec(), m_At, m_At);
    const OID becomeIdle = assignIdle(boolConstant("true"));
    const OID inevitable = inevitableInstance();
    return onEvent(inevitable, compound({ack, becomeIdle}));
  }

  om::ObjectModel& m_OM;
  const Placement m_At;
};

}  // namespace

const InterfaceDeclaration& getAsyncInterfaceDeclaration(om::ObjectModel& OM, Location& loc,
                                                         ConstParameterDeclarationVec parameters) {
  const OID ozmNamespace = GetOzmNamespace(OM).getOid();
  static std::string postfix = "__i";

  // The interface takes its identity first and is stored last, whole.
  auto intf = build<InterfaceDeclaration>(OM);
  intf->setName("async" + postfix);
  AsyncBuilder build(OM, loc);
  Place(*intf, build.at());

  const OID req = build.eventDeclaration(edirIn, "req", copyParameters(OM, parameters));
  const OID ack = build.eventDeclaration(edirOut, "ack", copyParameters(OM, parameters));
  const OID clr = build.eventDeclaration(edirIn, "clr", OidVec());
  intf->addToEvents(OidVec{req, ack, clr});

  const OID idle = build.idleVariable();
  const OID idleGuard = build.idleGuard();
  const OID busyGuard = build.busyGuard();
  const OID top = build.compound({idleGuard, busyGuard});
  intf->setBehaviour(deref<Behaviour>(build.behaviour(idle, top), OM));
  const InterfaceDeclaration& stored = store(OM, std::move(intf));

  // In place: a copy of the built-in namespace would cost every interface generated before.
  OM.appendChildren(ozmNamespace, Namespace::ModelsComposition, {stored.getOid()});

  postfix += "i";
  return stored;
}

}  // namespace ozm
