// Recorded steps built by hand for a component C with a provided port p (interface IP) and a
// required port r (interface IR), to drive the trace annotation, the merge and the writer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interpreter/ModelInstance.h"
#include "interpreter/PortStates.h"
#include "interpreter/ProgramStep.h"
#include "interpreter/StateVector.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace charttest {

inline const char* const kModel = R"(
interface IP {
  in void e();
  in void g();
  out void n();
  behaviour {
    on e: {}
    on g: {}
  }
}
interface IR {
  in void f();
  out void a();
  behaviour {
    on f: {}
  }
}
component C {
  provides IP p;
  requires IR r;
  behaviour {
    bool busy = false;
    [true] on p.e(): {}
  }
}
)";

class ChartFixture : public interptest::InterpreterFixture {
 protected:
  using PE = ozm::PortEvent;

  void SetUp() override {
    load(kModel);
    comp = instanceOf("C");
    p = &port("p");
    r = &port("r");
    pInstance = portInstance("p");
    rInstance = portInstance("r");
    actionStatement = &makeAction(*r, event("f"));
  }

  /// The action port.event, bound by hand and kept outside the behaviour: the component's
  /// handling of p.e performs it.
  const ozm::ActionStatement& makeAction(const ozm::PortDeclaration& port,
                                         const ozm::EventDeclaration& ev) {
    const auto& st =
        om::AsType<ozm::ActionStatement>(model.createRecursive(ozm::ActionStatement::ClassName));
    const auto& ei = st.getExpression().getEvent();
    const auto& portRef =
        om::AsType<ozm::PortReference>(model.createRecursive(ozm::PortReference::ClassName));
    interptest::edit(model, portRef, [&](ozm::PortReference& c) {
      c.setName(port.getName());
      c.setDeclaration(port.getOid());
    });
    interptest::edit(model, ei.getEvent(), [&](ozm::EventReference& c) {
      c.setName(ev.getName());
      c.setDeclaration(ev.getOid());
    });
    interptest::edit(model, ei, [&](ozm::EventInstance& c) {
      c.setPort(portRef);
      c.setName(port.getName() + "." + ev.getName());
    });
    return st;
  }
  /// A component-side event on one of its ports.
  PE onPort(const ozm::PortDeclaration* port, const std::string& name) const {
    return PE(port, &event(name));
  }
  /// The same event as the port's interface sees it: without a port.
  PE bare(const std::string& name) const { return PE(nullptr, &event(name)); }

  const ozm::OnEventStatement& onEvent(std::size_t n) const {
    return nth<ozm::OnEventStatement>(n);
  }
  const ozm::EventInstance& trigger(std::size_t n) const { return *onEvent(n).getEvents()[0]; }
  const ozm::ActionStatement& action() const { return *actionStatement; }
  const ozm::EventInstance& actionEvent() const { return action().getExpression().getEvent(); }

  StateVector compState() const { return StateVector(comp); }
  StateVector pState() const { return StateVector(pInstance); }
  StateVector rState() const { return StateVector(rInstance); }

  /// The component handling p.e by the action r.f.
  StepList componentCall() const {
    const StateVector s = compState();
    return {ProgramStep::Initialize(s, PE()),
            ProgramStep::ThreadEnter(onPort(p, "e"), s, PE()),
            ProgramStep::Statement(onEvent(3), s, PE()),
            ProgramStep::OnEvent(trigger(3), s, PE()),
            ProgramStep::Statement(action(), s, PE()),
            ProgramStep::ActionVoidReturn(actionEvent(), s, PE()),
            ProgramStep::OnEventVoidReturn(trigger(3), s, PE()),
            ProgramStep::ThreadExit(onPort(p, "e"), s, PE())};
  }
  /// An interface taking one call: on-event n of the model, with its return.
  StepList interfaceCall(const StateVector& s, const std::string& name, std::size_t n) const {
    return {ProgramStep::Initialize(s, PE()),
            ProgramStep::ThreadEnter(bare(name), s, PE()),
            ProgramStep::Statement(onEvent(n), s, PE()),
            ProgramStep::OnEvent(trigger(n), s, PE()),
            ProgramStep::OnEventVoidReturn(trigger(n), s, PE()),
            ProgramStep::ThreadExit(bare(name), s, PE())};
  }
  StepList pCall() const { return interfaceCall(pState(), "e", 0); }
  StepList rCall() const { return interfaceCall(rState(), "f", 2); }

  std::shared_ptr<const ModelInstance> comp, pInstance, rInstance;
  const ozm::PortDeclaration* p = nullptr;
  const ozm::PortDeclaration* r = nullptr;
  const ozm::ActionStatement* actionStatement = nullptr;
};

/// "instance:kind" of each step, the order a test compares.
template <typename Steps>
std::vector<std::string> outline(const Steps& steps) {
  std::vector<std::string> lines;
  for (const auto& step : steps) {
    lines.push_back(step.instanceName() + ":" + step.getStepKindName());
  }
  return lines;
}

}  // namespace charttest
