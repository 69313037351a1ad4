// Types of expressions and the operand rules of their operators. Operands are typed on an
// explicit stack, in the order of a recursive descent, since nesting comes from the model text.
#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cassert>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Lists.h"
#include "ozm/Operators.h"
#include "ozm/Visit.g.h"
#include "parser/TypeChecker.h"

namespace language {

namespace {

// Finds the type of an expression tree from the leaves up and reports operands that break the rule
// of their operator. A call of tryGetAndCheckType makes one ExpressionTyper, whose run keeps a
// stack of frames: advance either names the next operand to type or gives the frame's own type,
// which the frame below then receives as `last`. A null type means unknown, and the type
// comparisons skip it, so an unresolved name draws no follow-up mismatch. All frames share one
// correct flag, which is only ever set to false.
enum class OperandRule { Boolean, Integer, Equality };

// Operand rule and result are kept apart because they differ for the comparisons: `1 < 2` takes
// ints but has type bool, while `1 + 2` takes ints and has type int.
struct BinaryRule {
  const char* symbol;
  OperandRule operands;
  bool integerResult;
};

// The pointers start as null because each frame carries a Binary, also when its expression is no
// binary operator; they are read only once Frame::binary is set.
struct Binary {
  const ozm::Expression* first = nullptr;
  const ozm::Expression* second = nullptr;
  BinaryRule rule{};
};

// The symbol given here is also the one quoted in messages, so it must match what the model text
// uses.
BinaryRule ruleOf(ozm::BinaryOperatorKind kind) {
  using R = OperandRule;
  using B = ozm::BinaryOperatorKind;
  // There is no default label, so a compiler that warns about unhandled enumerators points at a
  // kind added without a rule.
  switch (kind) {
    case B::BooleanAndExpression:
      return {"&&", R::Boolean, false};
    case B::BooleanOrExpression:
      return {"||", R::Boolean, false};
    case B::IsEqualExpression:
      return {"==", R::Equality, false};
    case B::IsNotEqualExpression:
      return {"!=", R::Equality, false};
    case B::PlusExpression:
      return {"+", R::Integer, true};
    case B::MinusExpression:
      return {"-", R::Integer, true};
    case B::IsLessExpression:
      return {"<", R::Integer, false};
    case B::IsLessEqualExpression:
      return {"<=", R::Integer, false};
    case B::IsGreaterExpression:
      return {">", R::Integer, false};
    case B::IsGreaterEqualExpression:
      return {">=", R::Integer, false};
  }
  ozm::unreachableKind();
}

// Null when the reference is unresolved; callers pass that on as an unknown type.
const ozm::TypeDeclaration* typeOf(const ozm::TypeReference& ref) {
  return ref.tryGetDeclaration();
}

/// Types one expression tree. A frame is resumed each time one of its operands has its type.
class ExpressionTyper {
 public:
  // The bool type comes in as a reference to the checker's own pointer, so a type looked up for
  // one expression is still there for the next.
  ExpressionTyper(TypeChecker& checker, bool& correct, const ozm::TypeDeclaration*& boolean)
      : m_Checker(checker), m_Correct(correct), m_Boolean(boolean) {}

  // For `1 + 2 < 3` the `<` frame hands out `1 + 2`, whose frame hands out `1`. That is done as
  // int, so `+` stores it as its first type and hands out `2`, then is done as int itself. The `<`
  // frame stores this, hands out `3`, finds two ints and gives bool, which empties the stack and
  // is returned.
  const ozm::TypeDeclaration* run(const ozm::Expression& root) {
    // Sixteen frames fit without a heap allocation; deeper nesting moves to the heap and does not
    // use native stack.
    boost::container::small_vector<Frame, 16> stack{Frame{&root}};
    const ozm::TypeDeclaration* last = nullptr;
    for (;;) {
      // The frame reference is valid only during this call, since the push below may move all
      // frames. A Step must therefore point at model expressions and types, never into a frame.
      Step step = advance(stack.back(), last);
      if (step.operand != nullptr) {
        stack.push_back(Frame{step.operand});
        continue;
      }
      stack.pop_back();
      if (stack.empty()) return step.type;
      // Overwritten by each finished operand, so a frame that needs an earlier operand's type must
      // save it itself, as advanceBinary does.
      last = step.type;
    }
  }

 private:
  struct Frame {
    const ozm::Expression* expr;
    /// Operands or arguments handed out so far.
    std::size_t next = 0;
    // The type of a binary operator's left operand, saved while the right one is being typed.
    const ozm::TypeDeclaration* first = nullptr;
    /// A binary operator's operands and rule, read at its first step for the two after it.
    bool binary = false;
    Binary op{};
  };
  /// Either an operand to type next or the frame's own type.
  struct Step {
    // Non-null asks for another operand. With both members null the frame is finished and its type
    // is unknown.
    const ozm::Expression* operand = nullptr;
    const ozm::TypeDeclaration* type = nullptr;
  };

  static Step operand(const ozm::Expression& e) { return Step{&e, nullptr}; }
  static Step done(const ozm::TypeDeclaration* type) { return Step{nullptr, type}; }

  Step advance(Frame& frame, const ozm::TypeDeclaration* last);
  Step advanceBinary(Frame& frame, const Binary& op, const ozm::TypeDeclaration* last);
  Step advanceCall(Frame& frame, const ozm::FunctionCallExpression& call,
                   const ozm::TypeDeclaration* last);
  Step advanceAction(Frame& frame, const ozm::ActionExpression& action,
                     const ozm::TypeDeclaration* last);
  Step variable(const ozm::VariableExpression& e);
  Step enumConstant(const ozm::EnumConstantExpression& e);

  // Every message of this class goes through here, so a reported problem always clears the flag
  // too.
  void report(const ozm::Location& where, const std::string& message) {
    m_Checker.error(ParserBase::getLocation(where), message);
    m_Correct = false;
  }
  // Looked up once per checker: the lookup searches the types of the global namespace.
  const ozm::TypeDeclaration* boolean() {
    if (m_Boolean == nullptr) m_Boolean = &ozm::GetBoolTypeDeclaration(m_Checker.getObjectModel());
    return m_Boolean;
  }
  // The same answers as the base's isIntType and isDataType, without adding a fresh type to the
  // model for every operand asked.
  static bool isInt(const ozm::TypeDeclaration& type) {
    return type.asIntTypeDeclaration() != nullptr;
  }
  static bool isData(const ozm::TypeDeclaration& type) {
    return type.asDataTypeDeclaration() != nullptr;
  }
  void checkOperand(const ozm::Expression& op, const BinaryRule& rule,
                    const ozm::TypeDeclaration* type, const char* position);

  TypeChecker& m_Checker;
  bool& m_Correct;
  const ozm::TypeDeclaration*& m_Boolean;
};

ExpressionTyper::Step ExpressionTyper::advance(Frame& frame, const ozm::TypeDeclaration* last) {
  // Later steps of a binary operator use the stored rule and skip the dispatch over the expression
  // classes.
  if (frame.binary) return advanceBinary(frame, frame.op, last);
  const ozm::Expression& e = *frame.expr;
  return ozm::visit(
      e,
      ozm::Overloaded{
          [&](const ozm::BinaryOperator auto&) {
            const ozm::BinaryOperands operands = ozm::getBinaryOperands(e);
            frame.binary = true;
            frame.op = Binary{&operands.first, &operands.second, ruleOf(operands.kind)};
            return advanceBinary(frame, frame.op, last);
          },
          [&](const ozm::FunctionCallExpression& call) { return advanceCall(frame, call, last); },
          [&](const ozm::ActionExpression& action) { return advanceAction(frame, action, last); },
          [&](const ozm::BooleanNotExpression& negation) {
            // The first visit hands out the argument; the second finds next at 1 and checks the
            // type that came back.
            if (frame.next++ == 0) return operand(negation.getExpr());
            if (last != nullptr && !ParserBase::isBooleanType(*last))
              report(e, "'not' requires a boolean argument");
            // Bool even after a problem: a negated `1` is reported once, and an `&&` around it
            // sees a proper boolean operand.
            return done(boolean());
          },
          // A name expression is not rewritten by resolution.
          [](const ozm::NameExpression&) { return done(nullptr); },
          [this](const ozm::VariableExpression& variableExpr) { return variable(variableExpr); },
          [this](const ozm::AnyOf<ozm::EnumVariableValueExpression,
                                  ozm::BooleanConstantExpression> auto&) {
            return done(boolean());
          },
          [this](const ozm::EnumConstantExpression& constant) { return enumConstant(constant); },
          [this](const ozm::IntConstantExpression&) { return done(&m_Checker.getIntType()); },
          [this](const ozm::DataExpression&) { return done(&m_Checker.getDataType()); },
          [&](const ozm::AssignmentExpression&) {
            // Assignment arguments of triggers do not come this way, because checkTriggers takes
            // them apart and has only their value typed.
            report(e, "'<-' is not allowed here");
            return done(nullptr);
          },
          [this](const ozm::Expression&) {
            // Other expression classes get no message, but clearing the flag keeps callers that
            // test it from adding one about a missing type.
            m_Correct = false;
            return done(nullptr);
          },
      });
}

// The flag is cleared only when the variable itself is unresolved. A known variable whose type is
// unresolved gives null and leaves the flag as it was.
ExpressionTyper::Step ExpressionTyper::variable(const ozm::VariableExpression& e) {
  const ozm::VariableDeclaration* decl = e.getVariable().tryGetDeclaration();
  if (decl == nullptr) m_Correct = false;
  return done(decl == nullptr ? nullptr : typeOf(decl->getType()));
}

ExpressionTyper::Step ExpressionTyper::enumConstant(const ozm::EnumConstantExpression& e) {
  const ozm::EnumValueDeclaration* value = e.getValue().tryGetDeclaration();
  if (value == nullptr) {
    m_Correct = false;
    return done(nullptr);
  }
  // The type of an enum constant is the enum declaration that its value declaration sits in.
  return done(om::TryCast<ozm::EnumTypeDeclaration>(value->tryGetParent()));
}

// Here op is the whole operation, not the single operand, so the message is placed at the
// operation and `position` tells which side is meant. An Equality rule matches neither test, since
// it has to see both types together.
void ExpressionTyper::checkOperand(const ozm::Expression& op, const BinaryRule& rule,
                                   const ozm::TypeDeclaration* type, const char* position) {
  if (type == nullptr) return;
  // The words are made only for a message: most operands fit.
  auto symbol = [&rule] { return std::string("'") + rule.symbol + "'"; };
  if (rule.operands == OperandRule::Boolean && !ParserBase::isBooleanType(*type))
    report(op, symbol() + " requires a boolean " + position + " argument");
  if (rule.operands == OperandRule::Integer && !isInt(*type))
    report(op, symbol() + " requires an int " + position + " argument");
}

ExpressionTyper::Step ExpressionTyper::advanceBinary(Frame& frame, const Binary& op,
                                                     const ozm::TypeDeclaration* last) {
  // Three visits: next is 0 when the first operand is asked for, 1 when its type has arrived, and
  // 2 when both types are known.
  if (frame.next == 0) {
    frame.next = 1;
    return operand(*op.first);
  }
  if (frame.next == 1) {
    frame.next = 2;
    frame.first = last;
    return operand(*op.second);
  }
  const ozm::Expression& e = *frame.expr;
  const ozm::TypeDeclaration* first = frame.first;
  const ozm::TypeDeclaration* second = last;
  if (op.rule.operands == OperandRule::Equality) {
    // Both types are needed for a comparison; if either is unknown nothing is reported here.
    if (first != nullptr && second != nullptr) {
      auto symbol = [&op] { return std::string("'") + op.rule.symbol + "'"; };
      // The tests are independent, so a data value on both sides gives a message for each side.
      if (isData(*first))
        report(e, "data type argument not allowed as first argument in " + symbol());
      if (isData(*second))
        report(e, "data type argument not allowed as second argument in " + symbol());
      if (!ParserBase::isEqualType(*first, *second))
        report(e, symbol() + " requires two arguments of equal type");
    }
  } else {
    checkOperand(e, op.rule, first, "first");
    checkOperand(e, op.rule, second, "second");
  }
  // The result follows from the operator alone. An ill-typed `true + 1` is reported and still
  // counts as int, which spares the enclosing operator a second message.
  return done(op.rule.integerResult ? &m_Checker.getIntType() : boolean());
}

ExpressionTyper::Step ExpressionTyper::advanceCall(Frame& frame,
                                                   const ozm::FunctionCallExpression& call,
                                                   const ozm::TypeDeclaration* last) {
  const ozm::FunctionDeclaration* function = call.getFunction().tryGetDeclaration();
  // With no declaration there are no parameters to compare with, so the arguments are not typed
  // either.
  if (function == nullptr) {
    m_Correct = false;
    return done(nullptr);
  }
  const auto params = ozm::parametersOf(*function);
  const auto args = ozm::argumentsOf(call);
  // frame.next counts the arguments handed out; the last of them has just been typed.
  if (frame.next > 0) {
    // The index is in range because an argument is handed out only when it has a parameter.
    const ozm::TypeDeclaration* formal = typeOf(params[frame.next - 1]->getType());
    if (formal != nullptr && last != nullptr && !ParserBase::isEqualType(*formal, *last))
      report(*args[frame.next - 1], "argument does not match Parameter Type");
  }
  // Surplus arguments are reported one by one without being typed. With 2 parameters and 4
  // arguments, the first two visits hand out arguments 0 and 1; the third checks argument 1,
  // reports 2 and 3, and finishes.
  while (frame.next < args.size()) {
    std::size_t i = frame.next++;
    if (i < params.size()) return operand(*args[i]);
    report(*args[i], "unexpected argument");
  }
  // Reached only when all given arguments are typed, and reported once however many are missing.
  if (params.size() > args.size())
    report(call, "missing arguments in Function call: " + ParserBase::q(function->getName()));
  // A function without a return type gives null with the flag untouched. Callers use just this
  // pair, null and still correct, to recognise a value that has no type.
  return done(function->hasReturnType() ? typeOf(function->getReturnType()) : nullptr);
}

ExpressionTyper::Step ExpressionTyper::advanceAction(Frame& frame,
                                                     const ozm::ActionExpression& action,
                                                     const ozm::TypeDeclaration* last) {
  const ozm::EventInstance& instance = action.getEvent();
  const ozm::EventDeclaration* event = instance.getEvent().tryGetDeclaration();
  if (event == nullptr) {
    m_Correct = false;
    return done(nullptr);
  }
  const auto params = ozm::parametersOf(*event);
  const auto args = ozm::argumentsOf(instance);
  if (frame.next > 0) {
    const ozm::Expression& arg = *args[frame.next - 1];
    const ozm::TypeDeclaration* formal = typeOf(params[frame.next - 1]->getType());
    if (formal != nullptr && last != nullptr && !ParserBase::isEqualType(*formal, *last))
      report(arg, "Parameter value does not match with expected type");
    // Null with the flag still true means that nothing went wrong inside, yet there is no value,
    // as for a call of a function without a return type. After any earlier problem in the whole
    // expression this message is held back.
    if (last == nullptr && m_Correct) report(arg, "Expression not properly typed");
  }
  // The shorter list decides, which also keeps both index uses above in range: with 2 parameters
  // and 3 arguments, the third argument is not handed out.
  if (frame.next < std::min(params.size(), args.size())) return operand(*args[frame.next++]);
  return done(event->hasReturnType() ? typeOf(event->getReturnType()) : nullptr);
}

}  // namespace

const ozm::TypeDeclaration* TypeChecker::tryGetAndCheckType(const ozm::Expression& expr,
                                                            bool& correct) {
  return ExpressionTyper(*this, correct, m_BoolType).run(expr);
}

}  // namespace language
