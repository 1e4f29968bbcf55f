#pragma once
// The mesh an object shows (drawn by the MeshRenderer on the same object).

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  explicit MeshFilter(GameObject& owner, std::shared_ptr<Mesh> mesh = nullptr)
      : Component(owner), sharedMesh(std::move(mesh)) {}

  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace engine
