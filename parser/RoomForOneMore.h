// Room for one more element, made before the state a push belongs to changes.
#pragma once

#include <vector>

namespace language {

/// Makes room for one more element, growing geometrically as push_back would, so that the push
/// after it cannot fail and a long run of pushes stays linear.
template <class T>
void reserveOneMore(std::vector<T>& list) {
  if (list.size() == list.capacity()) list.reserve(2 * list.size() + 1);
}

}  // namespace language
