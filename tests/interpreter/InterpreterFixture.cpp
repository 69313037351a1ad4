// Test-only binding of names in parsed models, enough for the interpreter's unit tests.
#include "tests/interpreter/InterpreterFixture.h"

#include <sstream>

#include "ozm/BuiltinContent.h"
#include "parser/Parser.h"

namespace interptest {

namespace {

// Builds the model a test runs on and reads results back as plain values. load parses without name
// resolution, then rewriteNames swaps generic name nodes for calls, variables, enum nodes or
// actions, and bindReferences points the references at declarations; rewriting comes first because
// it creates references that binding must fill. loadResolved leaves both steps to the parser's own
// resolution. Changes go through a copy handed to the model's update, and nodes to be replaced are
// listed by OID, since replacing one destroys it.
std::string lastSegment(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

/// Replaces a child of its parent by a fresh object, and destroys the old child.
void replaceChild(om::ObjectModel& model, OID oldChild, OID newChild) {
  // The compositions are read from the stored parent while the copy is changed, so the loop's
  // container stays as it was. Setting the new node at the old index keeps its place among its
  // siblings.
  const om::Object& parent = model.getParent(oldChild);
  std::unique_ptr<om::Object> copy(parent.clone());
  for (const auto& [name, children] : parent.getCompositions()) {
    if (!children.contains(oldChild)) continue;
    copy->getCompositionRef(std::string(name)).setAt(children.indexOf(oldChild), newChild);
  }
  model.update(*copy);
  if (model.tryFind(oldChild) != nullptr) model.destroyRecursive(oldChild);
}

template <class T>
const T& create(om::ObjectModel& model) {
  return om::AsType<T>(model.createRecursive(T::ClassName));
}

}  // namespace

InterpreterFixture::InterpreterFixture() {
  model.createRecursive(ozm::Root::ClassName);
}

// Takes a new snapshot on each call. The pointers lead into the model, so a list taken before
// objects are destroyed must not be used afterwards.
std::vector<const om::Object*> InterpreterFixture::everything() const {
  std::vector<const om::Object*> objects;
  for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) objects.push_back(object);
  return objects;
}

bool InterpreterFixture::parse(const std::string& text, bool check, bool resolve,
                               std::string& errors) {
  language::Parser parser(model);
  std::istringstream in(text);
  const bool parsed = parser.parseStream(in, "a.ozm", {}, true, check, resolve);
  std::ostringstream printed;
  parser.printErrors(printed);
  errors = printed.str();
  return parsed;
}

// gtest's ASSERT macros return from this function alone: after a parse error the names stay
// unbound and the calling test's body still runs on.
void InterpreterFixture::load(const std::string& text) {
  std::string errors;
  parse(text, false, false, errors);
  ASSERT_EQ(errors, "");
  // Both calls are made for their effect on the model, as the results are dropped; they precede
  // the binding, which reads the illegal event through a const model.
  ozm::GetBoolTypeDeclaration(model);
  ozm::GetIllegalEvent(model);
  rewriteNames();
  bindReferences();
}

void InterpreterFixture::loadResolved(const std::string& text, bool check) {
  std::string errors;
  ASSERT_TRUE(parse(text, check, true, errors)) << errors;
}

std::shared_ptr<const ModelInstance> InterpreterFixture::instanceOf(const std::string& name) const {
  return std::make_shared<const ModelInstance>(named<ozm::ModelDeclaration>(name));
}

std::shared_ptr<const ModelInstance> InterpreterFixture::portInstance(
    const std::string& name) const {
  return std::make_shared<const ModelInstance>(port(name));
}

Kinds InterpreterFixture::kinds(const ModelState& state) {
  Kinds result;
  for (const auto& step : state.GetProgramTrace()) result.push_back(step->getStepKind());
  return result;
}

std::string InterpreterFixture::shown(const StateVector& variables) {
  std::string text;
  for (const auto& [name, value] : variables.ToVarValPairVec()) {
    text += (text.empty() ? "" : " ") + name + "=" + value;
  }
  return text;
}

std::vector<std::string> InterpreterFixture::messages(
    const std::vector<std::unique_ptr<ModelState>>& states) {
  std::vector<std::string> texts;
  for (const auto& state : states) texts.push_back(state->GetMessage());
  return texts;
}

namespace {

/// Fills the event instance that a fresh action expression owns with "port.event" or "event".
void nameEventInstance(om::ObjectModel& model, const ozm::EventInstance& ei, const std::string& n) {
  // For "p.e" the port reference gets "p", the event reference "e" and the instance the whole
  // "p.e". A name without a dot sets no port, and bindReferences then looks in the enclosing
  // interface.
  const std::size_t dot = n.find('.');
  const std::string event = dot == std::string::npos ? n : n.substr(dot + 1);
  edit(model, ei.getEvent(), [&](ozm::EventReference& c) { c.setName(event); });
  if (dot != std::string::npos) {
    const auto& port = create<ozm::PortReference>(model);
    edit(model, port, [&](ozm::PortReference& c) { c.setName(n.substr(0, dot)); });
    edit(model, ei, [&](ozm::EventInstance& c) { c.setPort(port); });
  }
  // Copies ei anew, so a port set just above is kept; this needs ei to still refer to the stored
  // object after the earlier update.
  edit(model, ei, [&](ozm::EventInstance& c) { c.setName(n); });
}

OID makeAction(om::ObjectModel& model, const std::string& name) {
  const auto& action = create<ozm::ActionExpression>(model);
  nameEventInstance(model, action.getEvent(), name);
  return action.getOid();
}

template <class Ref>
void nameReference(om::ObjectModel& model, const Ref& ref, const std::string& name) {
  edit(model, ref, [&](Ref& c) { c.setName(name); });
}

}  // namespace

void InterpreterFixture::rewriteNames() {
  auto hasNamed = [this](auto* tag, const std::string& name) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(tag)>>;
    for (const T* t : all<T>()) {
      if (t->getName() == name) return true;
    }
    return false;
  };
  // OIDs rather than pointers, because replaceChild destroys nodes while the loop runs. Statements
  // go before expressions, as the name is read from the statement's own expression, which the
  // second pass could replace.
  std::vector<OID> statements;
  for (const auto* ns : all<ozm::NameStatement>()) statements.push_back(ns->getOid());
  for (OID oid : statements) {
    const std::string name =
        om::AsType<ozm::NameStatement>(model.find(oid)).getExpression().getName();
    OID replacement;
    if (hasNamed(static_cast<ozm::FunctionDeclaration*>(nullptr), name)) {
      const auto& call = create<ozm::FunctionCallStatement>(model);
      nameReference(model, call.getExpression().getFunction(), name);
      replacement = call.getOid();
    } else {
      const auto& action = create<ozm::ActionStatement>(model);
      nameEventInstance(model, action.getExpression().getEvent(), name);
      replacement = action.getOid();
    }
    replaceChild(model, oid, replacement);
  }
  std::vector<OID> expressions;
  for (const auto* ne : all<ozm::NameExpression>()) {
    // A name directly below an event instance belongs to that event and is left as it is.
    if (dynamic_cast<const ozm::EventInstance*>(ne->tryGetParent()) == nullptr) {
      expressions.push_back(ne->getOid());
    }
  }
  for (OID oid : expressions) {
    const std::string name = om::AsType<ozm::NameExpression>(model.find(oid)).getName();
    const std::size_t dot = name.find('.');
    const std::string head = name.substr(0, dot);
    OID replacement;
    // The first match decides. With an enum type State and a variable s, "State.On" becomes an
    // enum constant, "s.On" a test of s against On, and "p.go" falls through to an action on port
    // p. If an enum type and a variable share the head's name, the enum type wins.
    if (hasNamed(static_cast<ozm::FunctionDeclaration*>(nullptr), name)) {
      const auto& call = create<ozm::FunctionCallExpression>(model);
      nameReference(model, call.getFunction(), name);
      replacement = call.getOid();
    } else if (dot == std::string::npos &&
               hasNamed(static_cast<ozm::VariableDeclaration*>(nullptr), name)) {
      const auto& variable = create<ozm::VariableExpression>(model);
      nameReference(model, variable.getVariable(), name);
      replacement = variable.getOid();
    } else if (dot != std::string::npos &&
               hasNamed(static_cast<ozm::EnumTypeDeclaration*>(nullptr), head)) {
      const auto& constant = create<ozm::EnumConstantExpression>(model);
      nameReference(model, constant.getValue(), name);
      replacement = constant.getOid();
    } else if (dot != std::string::npos &&
               hasNamed(static_cast<ozm::VariableDeclaration*>(nullptr), head)) {
      const auto& test = create<ozm::EnumVariableValueExpression>(model);
      nameReference(model, test.getVariable(), head);
      nameReference(model, test.getValue(), name.substr(dot + 1));
      replacement = test.getOid();
    } else {
      replacement = makeAction(model, name);
    }
    replaceChild(model, oid, replacement);
  }
}

namespace {

// For each reference the first accepted declaration wins, so the order of decls sets the priority;
// with none accepted the reference stays as it was.
template <class Decl, class Ref, class Accept>
void bindEach(om::ObjectModel& model, const std::vector<const Ref*>& refs,
              const std::vector<const Decl*>& decls, Accept accept) {
  for (const Ref* ref : refs) {
    for (const Decl* decl : decls) {
      if (!accept(*ref, *decl)) continue;
      edit(model, *ref, [&](Ref& c) { c.setDeclaration(decl->getOid()); });
      break;
    }
  }
}

// Gives null for an object outside every component; two such objects then compare as equal, and a
// port matches by name alone.
const om::Object* componentOf(const om::Object& object) {
  return object.tryGetParentOfType(ozm::ComponentDeclaration::ClassName);
}

}  // namespace

// Interfaces and ports are bound before events, because an event used through a port is looked up
// by following the port's declaration to its interface's declaration.
void InterpreterFixture::bindReferences() {
  const ozm::TypeDeclaration& boolType = ozm::GetBoolTypeDeclaration(model);
  auto byLastSegment = [](const auto& ref, const auto& decl) {
    return decl.getName() == lastSegment(ref.getName());
  };
  auto byName = [](const auto& ref, const auto& decl) { return decl.getName() == ref.getName(); };
  // Put first so that it wins over a later type of the same name; meeting it twice does no harm,
  // as the search stops at the first match.
  std::vector<const ozm::TypeDeclaration*> types{&boolType};
  for (const auto* t : all<ozm::TypeDeclaration>()) types.push_back(t);
  bindEach(model, all<ozm::TypeReference>(), types, byLastSegment);
  bindEach(model, all<ozm::InterfaceReference>(), all<ozm::InterfaceDeclaration>(),
           [](const ozm::InterfaceReference& ref, const ozm::InterfaceDeclaration& decl) {
             return !ref.hasDeclaration() && decl.getName() == lastSegment(ref.getName());
           });
  bindEach(model, all<ozm::VariableReference>(), all<ozm::VariableDeclaration>(), byName);
  bindEach(model, all<ozm::FunctionReference>(), all<ozm::FunctionDeclaration>(), byName);
  bindEach(model, all<ozm::EnumValueReference>(), all<ozm::EnumValueDeclaration>(), byLastSegment);
  bindEach(model, all<ozm::PortReference>(), all<ozm::PortDeclaration>(),
           [](const ozm::PortReference& ref, const ozm::PortDeclaration& port) {
             return port.getName() == ref.getName() && componentOf(port) == componentOf(ref);
           });
  const ozm::EventDeclaration* illegal =
      ozm::GetIllegalEvent(static_cast<const om::ObjectModel&>(model));
  bindEach(model, all<ozm::EventReference>(), all<ozm::EventDeclaration>(),
           [illegal](const ozm::EventReference& ref, const ozm::EventDeclaration& event) {
             // The name illegal accepts that one event, compared by address, and no other event
             // that merely has this name.
             if (ref.getName() == "illegal") return &event == illegal;
             if (event.getName() != ref.getName()) return false;
             const auto& ei = om::AsType<ozm::EventInstance>(ref.getParent());
             const om::Object* owner = ei.tryGetParentOfType(ozm::InterfaceDeclaration::ClassName);
             if (ei.hasPort() && ei.getPort().hasDeclaration()) {
               // With p of interface I, "p.go" accepts I's go and rejects a go declared in another
               // interface. An unbound port leaves the enclosing interface as owner, or null if
               // there is none, and then nothing matches.
               owner = &ei.getPort().getDeclaration().getInterface().getDeclaration();
             }
             return owner != nullptr && &event.getParent() == owner;
           });
}

}  // namespace interptest
