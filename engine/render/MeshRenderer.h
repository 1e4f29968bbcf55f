#pragma once
// Draws its object's MeshFilter mesh with one material per submesh (the
// meshes here have one). Materials are shared with every other renderer
// that lists them; material() gives this renderer a copy of its own.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  explicit MeshRenderer(GameObject& owner, std::shared_ptr<Material> material = nullptr);

  std::vector<std::shared_ptr<Material>> sharedMaterials;
  // Whether the mesh throws a shadow and shows the shadows thrown on it
  // (flat ground casts nothing worth the shadow map's time).
  bool castShadows = true;
  bool receiveShadows = true;

  // The first material, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);
  // The first material as this renderer's own instance: on first use it
  // replaces the shared one with a copy, so later edits touch no other
  // renderer. Null without a material.
  Material* material();
  bool hasInstancedMaterial() const { return instanced_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool instanced_ = false;
};

}  // namespace engine
