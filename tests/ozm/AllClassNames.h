// The 74 metamodel classes, written out independently of the generator, so that tests can
// walk every class and catch a class that the description dropped or renamed.
#pragma once

// clang-format off
#define OZM_TEST_ALL_CLASSES(X)                                                                   \
  X(File) X(Location) X(Named) X(Root) X(Namespace) X(NativeStatement) X(ModelDeclaration)        \
  X(ComponentDeclaration) X(ComponentReference) X(InterfaceDeclaration) X(InterfaceReference)     \
  X(PortDeclaration) X(PortReference) X(InternalDeclaration) X(EventDeclaration)                  \
  X(EventReference) X(TypeDeclaration) X(TypeReference) X(EnumTypeDeclaration)                    \
  X(EnumValueDeclaration) X(EnumValueReference) X(IntTypeDeclaration) X(DataTypeDeclaration)      \
  X(Behaviour) X(FunctionDeclaration) X(FunctionReference) X(VariableDeclaration)                 \
  X(VariableReference) X(ParameterDeclaration) X(BehaviourStatement)                              \
  X(VariableDeclarationStatement) X(GuardedStatement) X(CompoundStatement) X(OnEventStatement)    \
  X(BlockingStatement) X(EventInstance) X(AssignmentStatement) X(ActionStatement) X(IfStatement)  \
  X(FunctionCallStatement) X(ReplyStatement) X(ReturnStatement) X(NameStatement) X(Guard)         \
  X(ExpressionGuard) X(OtherwiseGuard) X(Expression) X(AssignmentExpression)                      \
  X(EnumVariableValueExpression) X(VariableExpression) X(BooleanConstantExpression)               \
  X(BooleanNotExpression) X(BooleanAndExpression) X(BooleanOrExpression) X(IsEqualExpression)     \
  X(IsNotEqualExpression) X(IsLessExpression) X(IsLessEqualExpression) X(IsGreaterExpression)     \
  X(IsGreaterEqualExpression) X(PlusExpression) X(MinusExpression) X(EnumConstantExpression)      \
  X(IntConstantExpression) X(ActionExpression) X(FunctionCallExpression) X(DataExpression)        \
  X(NameExpression) X(System) X(ConstructorStatement) X(ComponentInstanceDeclaration)             \
  X(ComponentInstanceReference) X(BindingStatement) X(InterfaceInstance)
// clang-format on
