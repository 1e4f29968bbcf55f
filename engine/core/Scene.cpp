/*
 * Maps build indices to builder functions and swaps the active scene when processPendingLoad runs.
 * Load calls only record a request, and a newer one replaces it. The swap destroys the old scene's
 * objects, raises sceneUnloaded, builds the new scene, then raises sceneLoaded.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
  // Map entries keep their address, so a pending request's pointer survives further registrations.
  byIndex_[buildIndex] = Registered{buildIndex, std::move(name), std::move(builder)};
}

bool SceneManager::hasScene(int buildIndex) const { return byIndex_.count(buildIndex) != 0; }

const SceneManager::Registered* SceneManager::find(int buildIndex) {
  auto it = byIndex_.find(buildIndex);
  if (it != byIndex_.end()) return &it->second;
  world_.log().error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
  return nullptr;
}

const SceneManager::Registered* SceneManager::find(const std::string& name) {
  // Goes in build index order, so the lowest index wins when names repeat.
  for (auto& [index, scene] : byIndex_) {
    if (scene.name == name) return &scene;
  }
  world_.log().error("Scene '" + name + "' is not registered");
  return nullptr;
}

void SceneManager::request(const Registered* scene, int framesLeft, std::shared_ptr<AsyncOperation> op) {
  // An unknown scene leaves an earlier request in place.
  if (!scene) return;
  if (pending_ && pending_->op) {
    pending_->op->superseded_ = true;
    // Marked done too, so a routine waiting on isDone does not hang.
    pending_->op->done_ = true;
  }
  pending_ = Pending{scene, framesLeft, std::move(op)};
}

void SceneManager::LoadScene(int buildIndex) { request(find(buildIndex), 0, nullptr); }

void SceneManager::LoadScene(const std::string& name) { request(find(name), 0, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  const Registered* scene = find(buildIndex);
  if (!scene) {
    op->done_ = true;
    return op;
  }
  // With framesLeft 1, the first processPendingLoad call counts down to 0 and the second loads.
  request(scene, 1, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  const Registered* scene = find(name);
  if (!scene) {
    op->done_ = true;
    return op;
  }
  request(scene, 1, op);
  return op;
}

void SceneManager::processPendingLoad() {
  if (!pending_) return;
  if (pending_->framesLeft > 0) {
    --pending_->framesLeft;
    return;
  }
  Pending p = std::move(*pending_);
  // Cleared before loading, so a request made by the builder or an event handler is kept for the
  // next call.
  pending_.reset();
  load(*p.scene);
  if (p.op) p.op->done_ = true;
}

void SceneManager::load(const Registered& scene) {
  if (active_) {
    // From here until the new scene is created, activeScene() returns null, also for sceneUnloaded
    // handlers.
    std::unique_ptr<Scene> old = std::move(active_);
    world_.destroySceneObjects(old.get());
    old->loaded_ = false;
    const std::string oldName = old->name();
    sceneUnloaded(oldName);
  }
  // Set before the builder runs, so the objects it creates join the new scene.
  active_ = std::make_unique<Scene>(scene.name, scene.buildIndex);
  {
    World::BuildScope scope(world_);
    scene.builder(world_);
  }
  sceneLoaded(scene.name);
}

}  // namespace engine
