#include "engine/render/gl/DrawList.h"

#include <algorithm>

namespace engine {

CameraPass& FrameDrawList::addCamera() {
  CameraPass& pass = cameras.emplace_back();
  if (!spareCameras_.empty()) {
    CameraPass& spare = spareCameras_.back();
    pass.opaque.swap(spare.opaque);
    pass.transparent.swap(spare.transparent);
    pass.particles.swap(spare.particles);
    pass.worldCanvases.swap(spare.worldCanvases);
    spareCameras_.pop_back();
  }
  return pass;
}

void FrameDrawList::clear() {
  // Last pass first: addCamera takes them back from the end, so each pass
  // of the next frame gets the storage of the same pass of this one.
  for (auto pass = cameras.rbegin(); pass != cameras.rend(); ++pass) {
    pass->opaque.clear();
    pass->transparent.clear();
    pass->particles.clear();
    pass->worldCanvases.clear();
    spareCameras_.push_back(std::move(*pass));
  }
  cameras.clear();
  overlays.clear();
  light = LightParams{};
  fog = FogParams{};
  sky = SkyParams{};
}

void sortForDrawing(CameraPass& pass) {
  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth < b.viewDepth : a.order < b.order;
  });
  std::sort(pass.transparent.begin(), pass.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.order < b.order;
  });
}

}  // namespace engine
