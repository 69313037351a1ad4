// The single step of a state and the loop that repeats it up to the next choice point:
// compound statements, function calls and returns, declarations, assignments, guards, if and
// blocking statements, and leaving a scope.
#include <stdexcept>

#include "interpreter/ChoiceOutlook.h"
#include "interpreter/ModelState.h"
#include "ozm/Classification.h"
#include "ozm/Visit.g.h"

namespace {

// Advances the state by one step per call of singleStep, working on its program counter and
// variables. The top statement goes to its own handler, which usually records it, pops it and may
// push what runs next; leaving a depleted scope is a step of its own. A function call spans
// several steps: entering binds the arguments in a scope owned by the calling statement, and the
// return finds its assignment target through that owner. A declarative compound is replaced by one
// alternative, or by a continuation for each when several survive.
const char* const UninitializedValue =
    "expression could not be evaluated due to uninitialized variable";

// Used for values that a type refuses, which arrive as std::out_of_range; a value that could not
// be computed at all arrives as null and gets UninitializedValue instead.
std::string assignmentError(const std::out_of_range& e) {
  return std::string("Illegal value in assignment: ") + e.what();
}

}  // namespace

void ModelState::recordStatement(const ozm::BehaviourStatement& st) {
  trace(instance->stepOf(st));
}

void ModelState::singleStep() {
  if (programCounter.IsCurrentScopeDepleted()) {
    returnFromCurrentScope();
    return;
  }
  // The dereference relies on the depletion test above, so that test has to stay first.
  const ozm::BehaviourStatement& st = *programCounter.TopStatement();
  // While no handler is active the top statement is not run by its type: the activation step of
  // the interface or component takes it instead.
  if (!isActive) {
    if (instance->isInterface())
      singleStepInterfaceProgramActivation();
    else
      singleStepComponentProgramActivation();
    return;
  }
  ozm::visit(
      st, ozm::Overloaded{
              [this](const ozm::AssignmentStatement& s) { singleStepAssignmentStatement(s); },
              [this](const ozm::GuardedStatement& s) { singleStepGuardedStatement(s); },
              [this](const ozm::CompoundStatement& s) { stepInto(s); },
              [this](const ozm::OnEventStatement& s) { singleStepOnEventStatement(s); },
              [this](const ozm::ActionStatement& s) { singleStepActionStatement(s); },
              [this](const ozm::FunctionCallStatement& s) { singleStepFunctionCallStatement(s); },
              [this](const ozm::ReturnStatement& s) { singleStepReturnStatement(s); },
              [this](const ozm::ReplyStatement& s) { singleStepReplyStatement(s); },
              [this](const ozm::VariableDeclarationStatement& s) {
                singleStepVariableDeclarationStatement(s);
              },
              [this](const ozm::IfStatement& s) { singleStepIfStatement(s); },
              [this](const ozm::BlockingStatement& s) { singleStepBlockingStatement(s); },
              [](const ozm::NameStatement&) {
                throw std::runtime_error("Unsupported BehviourStatement type 'NameStatement'");
              },
              [](const ozm::BehaviourStatement&) {
                throw std::runtime_error("Unsupported BehaviourStatement type");
              },
          });
}

void ModelState::stepInto(const ozm::BehaviourStatement& statement) {
  using Value = const ozm::Expression*;
  // A compound or a call is entered at once; an assignment's value is entered when a call.
  const Value value = ozm::visit(
      statement,
      ozm::Overloaded{
          [this](const ozm::CompoundStatement& compound) -> Value {
            // Popped before anything is opened or pushed: the compound lies in the enclosing
            // scope, and once the new scope is left, execution must go on with the statement after
            // it.
            programCounter.PopNextStatement();
            if (instance->isDeclarative(compound))
              stepIntoDeclarativeCompound(compound);
            else
              stepIntoImperativeCompound(compound);
            return nullptr;
          },
          [this](const ozm::FunctionCallStatement& call) -> Value {
            programCounter.PopNextStatement();
            stepIntoFunctionExpression(call.getExpression());
            return nullptr;
          },
          [](const ozm::AssignmentStatement& assignment) -> Value {
            return &assignment.getValue();
          },
          [](const ozm::VariableDeclarationStatement& declaration) -> Value {
            return declaration.getVariable().tryGetInitialValue();
          },
          [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::GuardedStatement, ozm::OnEventStatement,
                              ozm::BlockingStatement, ozm::ActionStatement, ozm::IfStatement,
                              ozm::ReplyStatement, ozm::ReturnStatement, ozm::NameStatement> auto&)
              -> Value {
            throw std::runtime_error("Cannot step into BehaviourStatement of type: " +
                                     std::string(ozm::BehaviourStatement::ClassName));
          },
      });
  // An assignment or declaration whose value is no call is left on the program counter, untouched.
  if (value == nullptr || value->asFunctionCallExpression() == nullptr) return;
  // The calling statement is popped here although its variable has no value yet;
  // singleStepReturnStatement reaches it again as the owner of the function's scope and completes
  // it.
  programCounter.PopNextStatement();
  stepIntoFunctionExpression(*value->asFunctionCallExpression());
}

void ModelState::singleStepCompoundStatement(const ozm::CompoundStatement& statement) {
  stepInto(statement);
}

// Opens a scope and a variable context as a pair, which returnFromCurrentScope or a return
// statement closes as a pair. An empty compound leaves a scope that is depleted at once, so the
// next step closes it.
void ModelState::stepIntoImperativeCompound(const ozm::CompoundStatement& compound) {
  programCounter.OpenScope(compound);
  variables.OpenContext(compound);
  const std::vector<const ozm::BehaviourStatement*>& statements =
      instance->factsOf(compound).statements;
  programCounter.scopes.back().statements.reserve(statements.size());
  // Pushed last to first, because the statement pushed last runs first: for a, b, c the pushes are
  // c, b, a.
  for (auto it = statements.rbegin(); it != statements.rend(); ++it)
    programCounter.PushStatement(**it);
}

// Guards are evaluated in listing order, so that the first one that fails to evaluate is the
// one reported.
std::vector<const ozm::BehaviourStatement*> ModelState::alternativesOf(
    const ozm::CompoundStatement& compound) {
  std::vector<const ozm::BehaviourStatement*> alternatives;
  // A prepared list spares evaluating the guards a second time.
  if (choiceCache.takePrepared(compound, alternatives)) return alternatives;
  alternatives = choiceCache.spare();
  const DeclarativeChoice& choice = instance->choiceOf(compound);
  alternatives.reserve(choice.guarded.size() + choice.otherwise.size() + choice.unguarded.size());
  choice.appendPassable(
      [this](const CompiledGuard& guard) { return ExpressionEvaluator(variables).holds(guard); },
      alternatives);
  // Unguarded alternatives come last. The order matters beyond this method, since branchInto hands
  // out child identities by position in this list.
  alternatives.insert(alternatives.end(), choice.unguarded.begin(), choice.unguarded.end());
  return alternatives;
}

// Opens no scope: the compound is already popped, and the chosen alternative takes its place in
// the current scope. None passable is a dead end, exactly one is taken in this state, and two or
// more go to branchInto.
void ModelState::stepIntoDeclarativeCompound(const ozm::CompoundStatement& compound) {
  std::vector<const ozm::BehaviourStatement*> alternatives = alternativesOf(compound);
  if (alternatives.empty()) {
    deadend("No reachable statements found.");
  } else if (alternatives.size() == 1) {
    takeAlternative(*alternatives.front());
  } else {
    branchInto(compound, alternatives);
  }
  choiceCache.recycle(std::move(alternatives));
}

void ModelState::takeAlternative(const ozm::BehaviourStatement& alternative) {
  programCounter.PushStatement(alternative);
  // Marks the guard as already found true, so that singleStepGuardedStatement does not evaluate it
  // again when it reaches this alternative.
  choiceCache.pass(alternative);
}

// Outlooks are only read without a silent stretch: then neither the first steps of an
// alternative nor this state's own test after the choice can find a hidden loop. An alternative
// left out still passes over its identity, and a lone survivor is taken in place.
void ModelState::branchInto(const ozm::CompoundStatement& compound,
                            const std::vector<const ozm::BehaviourStatement*>& alternatives) {
  ChoiceOutlook outlook;
  if (SilentStretch::isEmpty(silentStretch)) {
    if (const ChoiceOutlook* prepared = choiceCache.takenOutlook(activationEvent)) {
      outlook = *prepared;
    } else {
      instance->choiceOf(compound);  // makes the handlers the outlook reads
      outlook = outlookOf(*this, alternatives, instance->nameOf(activationEvent));
    }
  }
  std::size_t survivors = 0;
  // Counted before the loop below, which must know at the first survivor whether it is the only
  // one.
  for (std::size_t i = 0; i < alternatives.size(); ++i) survivors += outlook.survives(i) ? 1 : 0;
  const ozm::BehaviourStatement* inPlace = nullptr;
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    if (!outlook.survives(i)) {
      // Identities advance by position, whatever is left out: if only the second of three
      // survives, the loop skips one, takes one and skips one.
      skipIdentities(1);
    } else if (survivors == 1) {
      takeChildIdentity();
      inPlace = alternatives[i];
    } else {
      // Each continuation is built from this state as it stands with the compound popped, plus its
      // own alternative. The passed mark on the next line goes to the new state's cache, not to
      // this one's.
      continuations.push_back(std::make_unique<ModelState>(*this, *alternatives[i]));
      continuations.back()->choiceCache.pass(*alternatives[i]);
    }
  }
  if (inPlace != nullptr) takeAlternative(*inPlace);
}

// Arguments are bound one by one in the new frame, so a later argument that names an earlier
// parameter of the same function reads the new binding.
void ModelState::stepIntoFunctionExpression(const ozm::FunctionCallExpression& call) {
  // The statement around the call becomes the owner of the function's scope, which is how the
  // return later knows which variable receives the value.
  const om::Object* ownerObject = call.tryGetParentOfType(ozm::BehaviourStatement::ClassName);
  if (ownerObject == nullptr) throw std::logic_error("Function call outside a statement");
  const auto& owner = om::AsType<ozm::BehaviourStatement>(*ownerObject);
  const ozm::FunctionDeclaration& function = call.getFunction().getDeclaration();
  const ozm::CompoundStatement& body = function.getStatement();
  programCounter.OpenScope(owner);
  // The body is only pushed here; a later step enters it. An imperative body then opens a scope of
  // its own inside the function's, so a return has to unwind both.
  programCounter.PushStatement(body);
  variables.OpenContext(body);

  const ozm::ConstParameterDeclarationVec parameters = function.getParameters();
  const ozm::ConstExpressionVec arguments = call.getArguments();
  if (parameters.size() != arguments.size())
    throw std::runtime_error("Function '" + function.getName() + "' called with " +
                             std::to_string(arguments.size()) + " arguments for " +
                             std::to_string(parameters.size()) + " parameters");
  try {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // Data parameters get no entry in the state variables, so their arguments are not evaluated
      // either.
      if (ozm::IsDataVariable(*parameters[i])) continue;
      SharedValue value = variables.EvaluateShared(*arguments[i]);
      if (!value) return programError(UninitializedValue, &owner);
      variables.DeclareStateVariable(*parameters[i], std::move(value));
    }
  } catch (const std::out_of_range& e) {
    programError(std::string("Function actual parameter declaration failed. ") + e.what(), &owner);
  }
}

void ModelState::singleStepFunctionCallStatement(const ozm::FunctionCallStatement& statement) {
  stepInto(statement);
  // Recorded only once the arguments are bound; a failed binding has already been reported and
  // must not be followed by the call's own step.
  if (!isDeadEnd) recordStatement(statement);
}

void ModelState::singleStepReturnStatement(const ozm::ReturnStatement& statement) {
  std::unique_ptr<StateVariableValue> value;
  if (const ozm::Expression* expression = statement.tryGetExpression()) {
    if (expression->asDataExpression() != nullptr)
      throw std::runtime_error("Well-formedness error: Datatype is not allowed as return type");
    // Evaluated before any scope is closed, since the expression may name locals and parameters
    // whose contexts are closed below.
    value = variables.EvaluateExpression(*expression);
    if (!value) return programError(UninitializedValue, &statement);
  }
  programCounter.PopNextStatement();
  // Leaves the compounds nested inside the function, for example a return within an inner block.
  // Scopes and contexts are closed in step, or later lookups would run in the wrong context.
  while (!programCounter.scopes.back().IsFunction()) {
    programCounter.CloseScope();
    variables.CloseContext();
  }
  // Read before the function's scope is closed, because the owner belongs to that scope.
  const ozm::BehaviourStatement& caller = *programCounter.GetScopeOwner();
  programCounter.CloseScope();
  variables.CloseContext();
  recordStatement(statement);
  // A return without a value records only itself. With a value the calling statement is recorded
  // after the return, so for x = f() the trace shows the call, the steps of the body, the return
  // and then the assignment.
  if (!value) return;
  try {
    assignReturnValue(caller, *value);
  } catch (const std::out_of_range& e) {
    recordStatement(caller);
    programError(assignmentError(e), &caller);
    return;
  }
  recordStatement(caller);
}

// A function call statement discards the returned value.
void ModelState::assignReturnValue(const ozm::BehaviourStatement& caller,
                                   const StateVariableValue& value) {
  // Covers both assignments and declarations with an initial value. A value outside the variable's
  // range throws, and singleStepReturnStatement turns that into a program error at the caller.
  if (const ozm::VariableDeclaration* variable = ozm::tryGetAssignedVariable(caller))
    variables.AssignStateVariable(*variable, value);
}

void ModelState::singleStepAssignmentStatement(const ozm::AssignmentStatement& statement) {
  const StatementFacts& facts = instance->factsOf(statement);
  const ozm::Expression& value = *facts.value;
  if (const auto* call = value.asFunctionCallExpression()) {
    // Nothing is assigned in this step: the call is entered, and the assignment is completed and
    // recorded when the function returns.
    stepInto(statement);
    if (!isDeadEnd) trace(StepFacts::FunctionCall(*call));
    return;
  }
  if (const auto* action = value.asActionExpression()) {
    // The same statement is stepped twice: without an active action event the action is called,
    // and with one its return is handled. This is why it is not popped here.
    if (activeActionEvent != nullptr)
      executeActionExpressionReturn(*action);
    else
      executeActionExpressionCall(*action);
    return;
  }
  // Without a state type there is no value to store, and the assignment is only recorded and
  // popped.
  if (facts.stateType != nullptr) {
    try {
      // A literal's value is ready in the facts and needs no evaluation.
      SharedValue assigned = facts.literal ? facts.literal : variables.EvaluateShared(value);
      variables.AssignStateVariable(*facts.variable, *facts.stateType, std::move(assigned));
    } catch (const std::out_of_range& e) {
      // Recorded before the error, so that the trace shows the failing statement ahead of its
      // failure.
      recordStatement(statement);
      programError(assignmentError(e), &statement);
      return;
    }
  }
  recordStatement(statement);
  programCounter.PopNextStatement();
}

void ModelState::singleStepVariableDeclarationStatement(
    const ozm::VariableDeclarationStatement& statement) {
  const ozm::VariableDeclaration& variable = statement.getVariable();
  if (ozm::IsDataVariable(variable)) {
    recordStatement(statement);
    programCounter.PopNextStatement();
    return;
  }
  const ozm::Expression* initial = variable.tryGetInitialValue();
  if (initial == nullptr)
    throw std::runtime_error(
        "Well-formedness demands that declaration statement has initial value.");
  // Declared before the value is known, and before a call opens the function's context, so that
  // the variable belongs to the declaring scope and exists when the returned value is assigned.
  variables.DeclareStateVariable(variable);
  if (const auto* call = initial->asFunctionCallExpression()) {
    stepInto(statement);
    if (!isDeadEnd) trace(StepFacts::FunctionCall(*call));
    return;
  }
  if (const auto* action = initial->asActionExpression()) {
    if (activeActionEvent != nullptr)
      executeActionExpressionReturn(*action);
    else
      executeActionExpressionCall(*action);
    return;
  }
  SharedValue value = variables.EvaluateShared(*initial);
  if (!value) return programError(UninitializedValue, &statement);
  recordStatement(statement);
  programCounter.PopNextStatement();
  try {
    variables.AssignStateVariable(variable, std::move(value));
  } catch (const std::out_of_range& e) {
    programError(assignmentError(e), &statement);
  }
}

// An otherwise guard passes here without a look at its siblings; whether it applies is settled
// when alternativesOf collects the alternatives.
bool ModelState::isPassable(const ozm::Guard& guard) const {
  if (const auto* expressionGuard = guard.asExpressionGuard())
    return variables.BoolExpressionValue(expressionGuard->getExpression());
  return guard.asOtherwiseGuard() != nullptr;
}

void ModelState::singleStepGuardedStatement(const ozm::GuardedStatement& statement) {
  // The mark left by the choice is asked first, and the guard is evaluated only when there is
  // none.
  const bool passed = choiceCache.takePassed(statement) || isPassable(statement.getGuard());
  if (!passed) {
    deadend("Guard condition not met.");
    return;
  }
  recordStatement(statement);
  programCounter.PopNextStatement();
  // The body replaces the guarded statement in the same scope; a compound body opens its own when
  // it is stepped.
  programCounter.PushStatement(*instance->factsOf(statement).body);
}

void ModelState::singleStepIfStatement(const ozm::IfStatement& statement) {
  recordStatement(statement);
  programCounter.PopNextStatement();
  // With a false condition and no else branch nothing is pushed, and the next step goes on after
  // the if.
  if (variables.BoolExpressionValue(statement.getExpression()))
    programCounter.PushStatement(statement.getThenStatement());
  else if (const ozm::BehaviourStatement* otherwise = statement.tryGetElseStatement())
    programCounter.PushStatement(*otherwise);
}

// The caller of a call stays blocked after its handler ends; a silent activation has no caller.
void ModelState::singleStepBlockingStatement(const ozm::BlockingStatement& statement) {
  programCounter.PopNextStatement();
  // isNextProgramStepObservable reads this flag: the end of a blocking handler does not count as
  // the return of its call.
  if (activationEvent.IsCall()) isBlocking = true;
  programCounter.PushStatement(statement.getStatement());
}

void ModelState::returnFromCurrentScope() {
  const ProgramScope& scope = programCounter.scopes.back();
  if (scope.IsMainProgram()) {
    // The end of the main program closes nothing here but goes back to the initial statement.
    // Function scopes are not left this way: singleStepReturnStatement closes them.
    returnToInitialStatement();
  } else if (scope.IsCompound()) {
    programCounter.CloseScope();
    variables.CloseContext();
  } else {
    throw std::runtime_error("Cannot step out of scope type " +
                             std::string(ozm::BehaviourStatement::ClassName));
  }
}
