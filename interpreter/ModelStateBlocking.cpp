// Calls left unanswered when their thread ends: blocking them, replying to them later, and the
// queries that the reply statement and the open-port list ask about them.
#include <stdexcept>

#include "interpreter/ModelState.h"

namespace {

const ozm::PortDeclaration* portOf(const ozm::EventInstance& e) {
  return e.hasPort() ? &e.getPort().getDeclaration() : nullptr;
}

// An event without a port matches no port. Declarations are compared with ==, not by address.
bool isOnPort(const ozm::EventInstance& e, const ozm::PortDeclaration& port) {
  const ozm::PortDeclaration* own = portOf(e);
  return own != nullptr && *own == port;
}

}  // namespace

// Parks the call and leaves the state idle, without the thread exit that endThread would trace.
// The set keeps only the address of e, so the event must outlive its entry.
void ModelState::block(const ozm::EventInstance& e) {
  blockedEvents.insert(&e);
  trace(StepFacts::OfPortEvent(PSK_Block, ozm::PortEvent(e)));
  isBlocking = false;
  isActive = false;
  activationEvent = ozm::PortEvent();
  currentCallContext = nullptr;
  claimedProvidedPort = nullptr;
}

// Drops at most one entry and returns at once, since the erase invalidates the iterator; without a
// match nothing changes.
void ModelState::release(const ozm::PortDeclaration& port) {
  for (auto it = blockedEvents.begin(); it != blockedEvents.end(); ++it) {
    if (isOnPort(**it, port)) {
      blockedEvents.erase(it);
      return;
    }
  }
}

// The call moves from blockedEvents to the end of pendingReturns, and singleStepBlockedThreadExit
// takes replies from the front. The lookup must precede release, which removes the entry it finds.
void ModelState::setReply(const ozm::PortDeclaration& port, const ozm::Location* reply) {
  const ozm::EventInstance& call = getBlockedEvent_(port);
  pendingReturns.push_back({&call, nullptr, reply});
  release(port);
}

void ModelState::setReply(const ozm::PortDeclaration& port, const ozm::Expression& val,
                          const ozm::Location* reply) {
  // Evaluated now, so later assignments to the variables cannot alter the reply.
  std::shared_ptr<const StateVariableValue> value(variables.EvaluateExpression(val));
  const ozm::EventInstance& call = getBlockedEvent_(port);
  pendingReturns.push_back({&call, std::move(value), reply});
  release(port);
}

// Replied calls still count as blocked until their return is traced: with A blocked and B pending,
// the result is A, B.
std::vector<const ozm::EventInstance*> ModelState::getBlockedEvents_() const {
  std::vector<const ozm::EventInstance*> calls(blockedEvents.begin(), blockedEvents.end());
  for (const PendingReturn& pending : pendingReturns) calls.push_back(pending.call);
  return calls;
}

const ozm::EventInstance& ModelState::getBlockedEvent_(const ozm::PortDeclaration& port) const {
  for (const ozm::EventInstance* call : getBlockedEvents_())
    if (isOnPort(*call, port)) return *call;
  throw std::runtime_error("Port not blocked");
}

std::vector<ozm::PortEvent> ModelState::getBlockedEvents() const {
  std::vector<ozm::PortEvent> events;
  for (const ozm::EventInstance* call : getBlockedEvents_()) events.emplace_back(*call);
  return events;
}

bool ModelState::isBlocked(const ozm::PortDeclaration& port) const {
  for (const ozm::PortEvent& pe : getBlockedEvents())
    if (pe.GetPort() == port) return true;
  return false;
}

// Throws when the port has no such call, so singleStepReplyStatement asks isBlocked first.
ozm::PortEvent ModelState::getBlockedEvent(const ozm::PortDeclaration& port) const {
  for (const ozm::PortEvent& pe : getBlockedEvents())
    if (pe.GetPort() == port) return pe;
  throw std::runtime_error("Port not blocked");
}
