// Builders of the declarations whose parts the parser sorts out of a mixed list: each is given
// all its parts and stored whole, in one step, where creating it and committing a copy with the
// parts would store it twice.
#pragma once

#include <memory>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/LocationCopy.h"

namespace ozm {

/// What an interface declaration holds besides its name; behaviour 0 means none.
struct InterfaceParts {
  OidVec types;
  OidVec events;
  OID behaviour = NULL_OID;
  bool imported = false;
};

OID constructInterfaceDeclaration(om::ObjectModel& OM, const std::string& nm,
                                  const InterfaceParts& parts, const Placement& at);

/// What a component declaration holds besides its name; behaviour and system 0 mean absent.
struct ComponentParts {
  OidVec ports;
  OID behaviour = NULL_OID;
  OID system = NULL_OID;
  bool imported = false;
  bool foreign = false;
};

OID constructComponentDeclaration(om::ObjectModel& OM, const std::string& nm,
                                  const ComponentParts& parts, const Placement& at);

/// The lists of a behaviour, each in the order of the text; the statements form its body.
struct BehaviourParts {
  OidVec types;
  OidVec variables;
  OidVec internals;
  OidVec functions;
  OidVec statements;
};

/// A behaviour and its body that take their identities when this is made, as constructBehaviour
/// would, before their parts are complete (an internal port builds its interface while the
/// parser sorts them); `store` stores both, placed at `at`, and returns the behaviour.
class BehaviourBuild {
 public:
  explicit BehaviourBuild(om::ObjectModel& OM);
  BehaviourBuild(const BehaviourBuild&) = delete;
  BehaviourBuild& operator=(const BehaviourBuild&) = delete;
  ~BehaviourBuild();

  OID store(const std::string& nm, const BehaviourParts& parts, const Placement& at);

 private:
  om::ObjectModel& m_OM;
  std::unique_ptr<Behaviour> m_Behaviour;
  std::unique_ptr<CompoundStatement> m_Body;
};

}  // namespace ozm
