// By-name handles of plain property members.
#include "objectmodel/PropertyViews.h"

#include <algorithm>

namespace om {

const PropertyValueBase& PropertyViews::show(std::string_view name,
                                             const PropertyValueImpl& current) {
  for (auto& [shown, view] : m_Views) {
    if (shown != name) continue;
    // In place where the handle holds the value alone; a copy handed out keeps the old one.
    view.getImpl().assign(current);
    return view;
  }
  m_Views.emplace_back(std::string(name), PropertyValueBase(current));
  return m_Views.back().second;
}

bool PropertyViews::holds(std::string_view name) const {
  return std::any_of(m_Views.begin(), m_Views.end(),
                     [name](const auto& view) { return view.first == name; });
}

}  // namespace om
