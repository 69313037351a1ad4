// The handles through which an object answers for its properties by name when it holds them as
// plain members.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "objectmodel/Property.h"

namespace om {

/// One handle per property name asked for, kept as long as the object that owns the views, so
/// that a reference to it stays valid. A handle shows the value of its last refresh.
class PropertyViews {
 public:
  /// The handle of `name`, now holding a copy of `current`.
  const PropertyValueBase& show(std::string_view name, const PropertyValueImpl& current);
  bool holds(std::string_view name) const;
  /// The names asked for, in the order of their first request.
  std::size_t size() const { return m_Views.size(); }
  const std::string& name(std::size_t index) const { return m_Views[index].first; }

 private:
  /// A deque, as adding a view must not move those handed out.
  std::deque<std::pair<std::string, PropertyValueBase>> m_Views;
};

/// The views of the objects that were read by name, kept apart from the objects, as most objects
/// never are. Keyed by the object's address; safe to use from several threads.
namespace propertyviews {

/// The views of `object`, made at the first call.
PropertyViews& of(const void* object);
/// The views of `object`, which the caller knows to exist.
PropertyViews& existing(const void* object);
/// Forgets the views of `object`, if it has any.
void drop(const void* object) noexcept;

}  // namespace propertyviews

}  // namespace om
