// Interfaces of asynchronous ports: a fresh request/acknowledge protocol interface for each
// internal port typed "ozm.async", filed in the built-in namespace "ozm".
#pragma once

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

/// Builds the interface "async__i...", one letter i longer on every successful call of the
/// process, with the events req/ack (carrying copies of parameters) and clr, and the behaviour
/// that pairs each req with one ack. Every node it makes carries loc's location.
const ozm::InterfaceDeclaration& getAsyncInterfaceDeclaration(
    om::ObjectModel& OM, ozm::Location& loc, ozm::ConstParameterDeclarationVec parameters);

}  // namespace ozm
