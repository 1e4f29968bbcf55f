/*
 * Keeps a renderer's materials and its place in the World's live list; one flag tells whether the
 * first material is already a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/LiveComponents.h"

namespace engine {

MeshRenderer::MeshRenderer(GameObject& owner, std::shared_ptr<Material> material) : Behaviour(owner) {
  if (material) sharedMaterials.push_back(std::move(material));
}

void MeshRenderer::OnEnable() { LiveComponents<MeshRenderer>::add(*this); }

void MeshRenderer::OnDisable() { LiveComponents<MeshRenderer>::remove(*this); }

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(material));
  } else {
    sharedMaterials.front() = std::move(material);
  }
  // The new material may be shared, so the next material() call must copy it first; a flag left
  // true would let edits reach other renderers.
  instanced_ = false;
}

Material* MeshRenderer::material() {
  // setSharedMaterial(nullptr) stores a null entry, so a non-empty list can still have nothing to
  // copy.
  if (sharedMaterials.empty() || !sharedMaterials.front()) return nullptr;
  if (!instanced_) {
    sharedMaterials.front() = sharedMaterials.front()->Instantiate();
    instanced_ = true;
  }
  return sharedMaterials.front().get();
}

}  // namespace engine
