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

/// Builds the generated nodes in a fixed order (the order fixes their OIDs) and gives each
/// the port's location.
class AsyncBuilder {
 public:
  AsyncBuilder(om::ObjectModel& OM, const Location& loc) : m_OM(OM), m_Loc(loc) {}

  OID located(OID oid) { return UpdateLocation(oid, m_Loc); }

  OID eventDeclaration(EventDirection dir, const std::string& nm, const OidVec& params) {
    return located(constructEventDeclaration(m_OM, dir, "void", nm, params));
  }

  OID boolConstant(const std::string& value) {
    return located(constructBoolConstantExpression(m_OM, value));
  }

  /// The instance and its event reference carry the location.
  OID eventInstance(const std::string& event) {
    return locatedInstance(constructEventInstance(m_OM, "", event, false));
  }

  OID inevitableInstance() { return locatedInstance(constructInevitableInstance(m_OM)); }

  /// The assignment of an already built constant; it and its variable reference carry the location.
  OID assignIdle(OID constant) {
    const OID assignment =
        located(constructAssignmentBehaviourStatement(m_OM, IdleVariable, constant));
    located(deref<AssignmentStatement>(assignment, m_OM).getVariableOid());
    return assignment;
  }

  /// The statement and its action expression carry the location.
  OID illegal() {
    const OID statement = located(constructIllegalStatement(m_OM));
    located(deref<ActionStatement>(statement, m_OM).getExpressionOid());
    return statement;
  }

  OID onEvent(OID event, OID statement) {
    return located(constructOnEventStatement(m_OM, event, statement));
  }

  OID compound(const OidVec& statements) {
    return located(constructCompoundBehaviourStatement(m_OM, statements));
  }

  OID idleName() { return located(constructNamedExpression(m_OM, IdleVariable, false, OidVec())); }

  OID guarded(OID condition, const OidVec& handlers) {
    const OID guard = located(constructExpressionGuard(m_OM, condition));
    const OID body = compound(handlers);
    return located(constructGuardedStatement(m_OM, guard, body));
  }

  OID idleVariable() {
    const OID initial = boolConstant("true");
    const OID variable = located(constructVariableDeclaration(m_OM, "bool", IdleVariable, initial));
    located(deref<VariableDeclaration>(variable, m_OM).getTypeOid());
    return variable;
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
    const OID notIdle = located(constructNotExpression(m_OM, idleName()));
    return guarded(notIdle, {onRequest, onClear, acknowledge});
  }

 private:
  OID locatedInstance(OID instance) {
    located(instance);
    located(deref<EventInstance>(instance, m_OM).getEventOid());
    return instance;
  }

  OID acknowledgeHandler() {
    const OID ack = located(constructNameStatement(m_OM, "ack", false, OidVec()));
    located(deref<NameStatement>(ack, m_OM).getExpressionOid());
    const OID becomeIdle = assignIdle(boolConstant("true"));
    const OID inevitable = inevitableInstance();
    return onEvent(inevitable, compound({ack, becomeIdle}));
  }

  om::ObjectModel& m_OM;
  const Location& m_Loc;
};

}  // namespace

const InterfaceDeclaration& getAsyncInterfaceDeclaration(om::ObjectModel& OM, Location& loc,
                                                         ConstParameterDeclarationVec parameters) {
  const OID ozmNamespace = GetOzmNamespace(OM).getOid();
  static std::string postfix = "__i";

  InterfaceDeclaration intf(create<InterfaceDeclaration>(OM));
  intf.setName("async" + postfix);
  CopyLocation(intf, loc);

  AsyncBuilder build(OM, loc);
  const OID req = build.eventDeclaration(edirIn, "req", copyParameters(OM, parameters));
  const OID ack = build.eventDeclaration(edirOut, "ack", copyParameters(OM, parameters));
  const OID clr = build.eventDeclaration(edirIn, "clr", OidVec());
  intf.addToEvents(OidVec{req, ack, clr});

  const OID idle = build.idleVariable();
  const OID idleGuard = build.idleGuard();
  const OID busyGuard = build.busyGuard();
  const OID top = build.compound({idleGuard, busyGuard});

  Behaviour behaviour(deref<Behaviour>(build.located(constructBehaviour(OM, "")), OM));
  behaviour.addToVariables(idle);
  behaviour.setStatement(deref<CompoundStatement>(top, OM));
  OM.update(behaviour);

  intf.setBehaviour(deref<Behaviour>(behaviour.getOid(), OM));
  OM.update(intf);

  // In place: a copy of the built-in namespace would cost every interface generated before.
  OM.appendChildren(ozmNamespace, Namespace::ModelsComposition, {intf.getOid()});

  postfix += "i";
  return deref<InterfaceDeclaration>(intf.getOid(), OM);
}

}  // namespace ozm
