#pragma once
// Base of everything that lives in a World and can be referenced by handle:
// game objects and their components. Each carries a stable instance id and
// an anchor that handles watch; the anchor is cut when the object dies.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;
class Object;

// Shared between an object and the handles that reference it.
struct ObjectAnchor {
  Object* target = nullptr;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int64_t instanceId() const { return instanceId_; }
  World& world() const { return *world_; }
  const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }
  // Class name without namespaces, for logs.
  std::string typeName() const;

 protected:
  explicit Object(World& world);

 private:
  friend class World;
  World* world_;
  int64_t instanceId_;
  std::shared_ptr<ObjectAnchor> anchor_;
};

}  // namespace engine
