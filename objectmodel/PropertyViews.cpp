// By-name handles of plain property members.
#include "objectmodel/PropertyViews.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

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

namespace propertyviews {

namespace {

struct Table {
  std::mutex lock;
  /// Each object's views stay where they are while the table grows.
  std::unordered_map<const void*, std::unique_ptr<PropertyViews>> views;
};

/// Never destroyed: an object may be released after static destruction began.
Table& table() {
  static Table* made = new Table;
  return *made;
}

}  // namespace

PropertyViews& of(const void* object) {
  Table& views = table();
  const std::lock_guard<std::mutex> guard(views.lock);
  std::unique_ptr<PropertyViews>& held = views.views[object];
  if (held != nullptr) return *held;
  try {
    held = std::make_unique<PropertyViews>();
  } catch (...) {
    views.views.erase(object);
    throw;
  }
  return *held;
}

PropertyViews& existing(const void* object) {
  Table& views = table();
  const std::lock_guard<std::mutex> guard(views.lock);
  return *views.views.at(object);
}

void drop(const void* object) noexcept {
  Table& views = table();
  const std::lock_guard<std::mutex> guard(views.lock);
  views.views.erase(object);
}

}  // namespace propertyviews

}  // namespace om
