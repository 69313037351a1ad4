// A small hand-written metamodel for testing the object store: a leaf and a subclass of it
// with properties, a box with a 1..1 and a 0..* composition and two associations, a crate
// whose 1..1 children (a box and a leaf) and a shelf whose 0..* compositions have names that
// sort against their declaration order.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/PropertyValue.h"

namespace fx {

class Leaf : public om::Object {
 public:
  static const std::string ClassName;
  static const std::string NameProperty;

  Leaf();
  Leaf(const Leaf& other) = default;
  Leaf& operator=(const Leaf& other);
  om::Object* clone() const override { return new Leaf(*this); }
  const om::ObjectDefinition& getDefinition() const override;
  const om::PropertyValueBase& getProperty(std::string_view name) const override;
  void setProperty(std::string_view name, const om::PropertyValueBase& value) override;

  const std::string& getName() const { return ozm::PropCast(m_Name)->getString(); }
  void setName(const std::string& name) { ozm::PropCastRef(m_Name)->setUnchecked(name); }

 protected:
  explicit Leaf(bool noDefinitions);
  void tryAssignProperties(const om::Object& other, bool ignore) override;
  bool propertiesEqual(const om::Object& other) const override;

 private:
  om::PropertyValueBase m_Name;
};

class SubLeaf : public Leaf {
 public:
  static const std::string ClassName;
  static const std::string WeightProperty;

  SubLeaf();
  SubLeaf(const SubLeaf& other) = default;
  om::Object* clone() const override { return new SubLeaf(*this); }
  const om::ObjectDefinition& getDefinition() const override;
  const om::PropertyValueBase& getProperty(std::string_view name) const override;
  void setProperty(std::string_view name, const om::PropertyValueBase& value) override;

  int getWeight() const { return ozm::PropCast(m_Weight)->getInt(); }
  void setWeight(int weight) { ozm::PropCastRef(m_Weight)->setUnchecked(weight); }

 protected:
  void tryAssignProperties(const om::Object& other, bool ignore) override;
  bool propertiesEqual(const om::Object& other) const override;

 private:
  om::PropertyValueBase m_Weight;
};

/// Lid 1..1 Leaf, Items 0..* Leaf; Link 0..1 and Others (ordered, unbounded) to Leaf.
class Box : public om::Object {
 public:
  static const std::string ClassName;
  static const std::string LidComposition;
  static const std::string ItemsComposition;
  static const std::string LinkAssociation;
  static const std::string OthersAssociation;

  Box();
  om::Object* clone() const override { return new Box(*this); }
  const om::ObjectDefinition& getDefinition() const override;

 private:
  om::AssociationValue m_Link;
  om::AssociationValue m_Others;
  om::CompositionValue m_Lid;
  om::CompositionValue m_Items;
};

/// Inner 1..1 Box, then Handle 1..1 Leaf: in name order the handle comes first.
class Crate : public om::Object {
 public:
  static const std::string ClassName;
  static const std::string InnerComposition;
  static const std::string HandleComposition;

  Crate();
  om::Object* clone() const override { return new Crate(*this); }
  const om::ObjectDefinition& getDefinition() const override;

 private:
  om::CompositionValue m_Inner;
  om::CompositionValue m_Handle;
};

/// Top then Bottom, both 0..* of any class; in name order Bottom comes first.
class Shelf : public om::Object {
 public:
  static const std::string ClassName;
  static const std::string TopComposition;
  static const std::string BottomComposition;

  Shelf();
  om::Object* clone() const override { return new Shelf(*this); }
  const om::ObjectDefinition& getDefinition() const override;

 private:
  om::CompositionValue m_Top;
  om::CompositionValue m_Bottom;
};

class Factory : public om::FactoryBase {
 public:
  bool canCreate(std::string_view className) const override;
  om::Object* create(std::string_view className) override;
};

/// A copy of a stored object, to edit and commit with update.
template <class T>
T copyOf(const om::Object& stored) {
  return T(om::AsType<T>(stored));
}

}  // namespace fx
