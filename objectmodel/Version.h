// Three-part version numbers, and the version constants and key names of a serialised
// model (declared for completeness; nothing in the system reads them).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace om {

// Holds a version as three ints, compared from major down to patch. `operator<` and `operator==`
// carry the comparison logic and the other operators are derived from them, so a change to either
// carries through. Text given to the string constructor must parse in full, while the three-int
// constructor stores its arguments unchecked: a negative part prints through `asString` but cannot
// be parsed back.
class Version {
 public:
  Version();
  Version(int major, int minor, int patch);
  /// Accepts exactly "digits.digits.digits"; anything else throws OMException.
  explicit Version(const std::string& s);

  int getMajor() const { return m_Major; }
  int getMinor() const { return m_Minor; }
  int getPatch() const { return m_Patch; }
  std::string asString() const;

  // Parts compare as numbers, so 1.9.0 sorts before 1.10.0, which a comparison of the printed text
  // would reverse.
  bool operator<(const Version& other) const;
  // Holds for equal versions too, as neither is less than the other.
  bool operator<=(const Version& other) const { return !(other < *this); }
  bool operator>(const Version& other) const { return other < *this; }
  bool operator==(const Version& other) const;
  bool operator!=(const Version& other) const { return !(*this == other); }

 private:
  int m_Major;
  int m_Minor;
  int m_Patch;
};

std::ostream& operator<<(std::ostream& out, const Version& v);

inline constexpr std::string_view AttrID = "ID";
inline constexpr std::string_view AttrName = "Name";
inline constexpr std::string_view AttrType = "Type";
inline constexpr std::string_view AttrOmVersion = "OmVersion";
inline constexpr std::string_view AttrBackwardOmVersion = "BackwardOmVersion";
inline constexpr std::string_view AttrBasicTypesVersion = "BasicTypesVersion";
inline constexpr std::string_view AttrBackwardBasicTypesVersion = "BackwardBasicTypesVersion";
inline constexpr std::string_view AttrSerializer = "Serializer";

}  // namespace om

namespace ozm {

// `static` gives each source file that includes this header its own copy of these objects.
static const om::Version CurrentOmVersion(0, 0, 0);
static const om::Version BackwardOmVersion(0, 0, 0);
static const om::Version ForwardOmVersion(0, 0, 0);
static const om::Version CurrentBasicTypesVersion(0, 0, 0);
static const om::Version BackwardBasicTypesVersion(0, 0, 0);
static const om::Version ForwardBasicTypesVersion(0, 0, 0);

}  // namespace ozm
