// Object identities, the identity collections passed between subsystems and the
// process-wide counter that issues identities.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

using OID = long;
constexpr OID NULL_OID = 0;

using OidVec = std::vector<OID>;
using OidSet = std::set<OID>;
using OidMap = std::map<OID, OID>;
using Oid2SetMap = std::map<OID, OidSet>;

/// Decimal text of an identity, independent of the global locale.
std::string Oid2String(OID id);

/// Reads an identity from the start of the text; no number gives NULL_OID, an
/// out-of-range number saturates. Never throws.
OID String2Oid(const std::string& text);

namespace om {

/// The one identity counter of the process: identities start at 1 and are never reused.
class OidGenerator {
 public:
  static OidGenerator& instance();
  OID getNewOid();

 private:
  OidGenerator() = default;
  OidGenerator(const OidGenerator&);
  OidGenerator& operator=(const OidGenerator&);

  OID m_LastID = 0;
  static OidGenerator* m_Instance;
};

}  // namespace om
