// The events and replies that can be observed of an interface, a component or one port, split
// into inputs and outputs of the model; built anew from the model on every call.
#pragma once

#include <string>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

namespace ozm {

/// Events of every known direction, without the built-ins "optional" and "inevitable"; for a
/// component grouped by port in port order.
std::vector<PortEvent> ObservableEvents(const InterfaceDeclaration& interface);
std::vector<PortEvent> ObservableEvents(const ComponentDeclaration& component);
std::vector<PortEvent> ObservableEvents(const ModelDeclaration& model);

std::vector<PortEvent> InputEvents(const InterfaceDeclaration& interface);
std::vector<PortEvent> InputEvents(const PortDeclaration& port);
std::vector<PortEvent> InputEvents(const ComponentDeclaration& component);
std::vector<PortEvent> InputEvents(const ModelDeclaration& model);

std::vector<PortEvent> OutputEvents(const InterfaceDeclaration& interface);
std::vector<PortEvent> OutputEvents(const PortDeclaration& port);
std::vector<PortEvent> OutputEvents(const ComponentDeclaration& component);
std::vector<PortEvent> OutputEvents(const ModelDeclaration& model);

/// Events on the internal ports of a component's behaviour; none for an interface, and none
/// for a component without behaviour.
std::vector<PortEvent> InternalEvents(const InterfaceDeclaration& interface);
std::vector<PortEvent> InternalEvents(const ComponentDeclaration& component);
std::vector<PortEvent> InternalEvents(const ModelDeclaration& model);

/// The input event of the port whose str() is `portEventName`; throws std::runtime_error
/// when there is none.
PortEvent InputEvent(const PortDeclaration& portDecl, const std::string& portEventName);
bool IsPortInputEvent(const PortDeclaration& portDecl, const std::string& portEventName);
/// Always false for a port of unknown direction.
bool IsPortOutputEvent(const PortDeclaration& portDecl, const std::string& portEventName);

/// Enumeration and void replies, one group per interface or per port; each enumeration type
/// once per group, in the order its first event appears, and the void reply last.
std::vector<PortReturn> ObservableReturns(const InterfaceDeclaration& interface);
std::vector<PortReturn> ObservableReturns(const ComponentDeclaration& component);
std::vector<PortReturn> ObservableReturns(const ModelDeclaration& model);

/// Replies to the calls a component makes through its required ports.
std::vector<PortReturn> InputReturns(const InterfaceDeclaration& interface);
std::vector<PortReturn> InputReturns(const ComponentDeclaration& component);
std::vector<PortReturn> InputReturns(const ModelDeclaration& model);

}  // namespace ozm
