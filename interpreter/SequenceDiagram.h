// The sequence diagram of one micro trace: a JSON array of the trace type, the instances'
// initialisations, the steps and at most one error element.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/MicroTrace.h"
#include "interpreter/StateVector.h"
#include "interpreter/json.h"
#include "ozm/AllClasses.g.h"

enum TraceType { TtInterface = 0, TtConstrained = 1, TtUnconstrained = 2 };

/// Builds the diagram and writes it to standard output, ended by a newline and a flush.
void printTrace(const MicroTrace& utrace, TraceType tracetype);
void printTrace(const MicroTrace& utrace, TraceType tracetype, std::ostream& out);
/// The whole diagram, finishing passes included.
JsonValue buildDiagram(const MicroTrace& utrace, TraceType tracetype);

JsonValue Step(const MicroStep& step);
/// The element of a port that recorded no initialisation of its own.
JsonValue Step(const ozm::PortDeclaration& port);
JsonValue State(const StateVector& state);
JsonValue selections(std::vector<const ozm::Location*> locations);
JsonValue state_error(const std::string& message, std::vector<const ozm::Location*> locations);
/// Gives thread entries and dequeues the selection of the event handler that follows them.
void amend_selections(JsonValue& diagram);
/// The same for a "location" member; the writer itself does not use it.
void amend_locations(JsonValue& diagram);
/// Numbers every selection entry with the position of its element.
void amend_selection_index(JsonValue& diagram);
