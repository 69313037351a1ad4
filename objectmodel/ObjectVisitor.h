// Visitor of an object and its composition tree (pre-order, with the depth as level).
#pragma once

namespace om {

class Object;

class ObjectVisitor {
 public:
  virtual ~ObjectVisitor() = default;
  virtual void visit(const Object&) {}

  int getLevel() const { return itsLevel; }
  void increaseLevel() { ++itsLevel; }
  void decreaseLevel() { --itsLevel; }

 protected:
  ObjectVisitor() = default;

 private:
  int itsLevel = 0;
};

}  // namespace om
