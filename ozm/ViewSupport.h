// Helpers behind the generated views and navigation: single-element access, owner-side lists,
// navigation by class, casts and projections. Nothing is cached; every call builds anew, in one
// allocation where the size is known. Loops that only read a list take ozm/ListRange.h instead.
#pragma once

#include <string>
#include <type_traits>

#include "objectmodel/AsIs.h"
#include "objectmodel/OID.h"
#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"
#include "objectmodel/ObjectModel.h"

namespace ozm {

template <class Container>
using ElementOf = std::remove_cv_t<std::remove_pointer_t<typename Container::value_type>>;

/// `viewName` is the view's class name without namespace, as the message shows it.
template <class View>
typename View::value_type singleElement(const View& view, const char* viewName) {
  if (view.size() > 1) {
    throw om::OMException(std::string("toPtr(): More than one object in ") + viewName + ".");
  }
  return view.empty() ? nullptr : view.front();
}

template <class View, class X>
View singleView(const X& self) {
  View view;
  view.push_back(&self);
  return view;
}

/// The owner is asked only of a list that holds something, so an empty list needs no model. A
/// child of the wrong class is an error, not skipped.
/// `list` is a composition of `self`: the generated views pass their member itself.
template <class Container, class Insert>
void collectList(const om::Object& self, const om::CompositionValue& list, Insert insert) {
  if (list.empty()) return;
  const om::ObjectModel& model = self.getOwner();
  for (std::size_t i = 0; i < list.size(); ++i) {
    insert(&om::AsType<ElementOf<Container>>(model.find(list.at(i))));
  }
}

template <class Container, class Insert>
void collectList(const om::Object& self, std::string_view name, Insert insert) {
  collectList<Container>(self, self.getComposition(name), insert);
}

template <class View>
View listView(const om::Object& self, const om::CompositionValue& list) {
  View view;
  view.reserve(list.size());
  collectList<View>(self, list, [&view](auto element) { view.push_back(element); });
  return view;
}

template <class Set, class List>
Set listSet(const om::Object& self, const List& list) {
  Set set;
  collectList<Set>(self, list, [&set](auto element) { set.insert(element); });
  return set;
}

/// Walks every composition in name order, each in stored order. Every child is resolved, so
/// an identity the model lacks fails even where its composition could not contribute.
template <class View>
View childrenOfClass(const om::Object& self) {
  View view;
  for (const auto& [name, children] : self.getCompositions()) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      const om::Object& child = self.getOwner().find(children.at(i));
      if (const auto* typed = om::TryCast<ElementOf<View>>(&child)) view.push_back(typed);
    }
  }
  return view;
}

template <class View, class Source>
View widen(const Source& source) {
  View view;
  view.reserve(source.size());
  for (const auto* element : source) view.push_back(&om::AsType<ElementOf<View>>(*element));
  return view;
}

template <class View, class Source>
View narrow(const Source& source) {
  View view;
  for (const auto* element : source) {
    if (const auto* typed = om::TryCast<ElementOf<View>>(element)) view.push_back(typed);
  }
  return view;
}

template <class View, class Source, class Get>
View projectMandatory(const Source& source, Get get) {
  View view;
  view.reserve(source.size());
  for (const auto* element : source) view.push_back(&(element->*get)());
  return view;
}

template <class View, class Source, class Has, class Get>
View projectOptional(const Source& source, Has has, Get get) {
  View view;
  for (const auto* element : source) {
    if ((element->*has)()) view.push_back(&(element->*get)());
  }
  return view;
}

template <class View, class Source, class Get>
View projectLists(const Source& source, Get get) {
  View view;
  for (const auto* element : source) {
    const auto part = (element->*get)();
    view.insert(view.end(), part.begin(), part.end());
  }
  return view;
}

/// An unset mandatory child contributes NULL_OID; nothing is looked up.
template <class Source, class GetOid>
OidVec oidsOfMandatory(const Source& source, GetOid getOid) {
  OidVec oids;
  oids.reserve(source.size());
  for (const auto* element : source) oids.push_back((element->*getOid)());
  return oids;
}

template <class Source, class Has, class GetOid>
OidVec oidsOfOptional(const Source& source, Has has, GetOid getOid) {
  OidVec oids;
  for (const auto* element : source) {
    if ((element->*has)()) oids.push_back((element->*getOid)());
  }
  return oids;
}

/// Lists go through their getters, so every child is resolved and its class verified.
template <class Source, class Get>
OidVec oidsOfLists(const Source& source, Get get) {
  OidVec oids;
  for (const auto* element : source) {
    for (const auto* child : (element->*get)()) oids.push_back(child->getOid());
  }
  return oids;
}

}  // namespace ozm
