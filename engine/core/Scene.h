#pragma once
// Scenes: registered by build index and name, each built by a builder
// function (scene content lives in content/). Loading replaces the loaded
// scene at the end of the frame; objects marked DontDestroyOnLoad live in a
// persistent scene that is never unloaded.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class World;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  // -1 for the persistent scene.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }

 private:
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
};

// Progress of an asynchronous scene load; a routine can co_await
// WaitUntil([op] { return op->isDone(); }).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.5f; }
  // Set when a later request in the same frame replaced this one.
  bool superseded() const { return superseded_; }

 private:
  friend class SceneManager;
  bool done_ = false;
  bool superseded_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  explicit SceneManager(World& world);
  ~SceneManager();

  void registerScene(int buildIndex, std::string name, Builder builder);
  bool hasScene(int buildIndex) const;
  int sceneCountInBuildSettings() const { return static_cast<int>(byIndex_.size()); }

  // Requests replace the loaded scene at the end of this frame; an async
  // request completes at the end of the next frame. Of several requests in
  // one frame the last wins. Unknown scenes are logged and ignored.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  // The scene new objects join; null before any load.
  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }

  // Raised with the scene's name after its objects were destroyed.
  Event<const std::string&> sceneUnloaded;
  // Raised after a new scene was built.
  Event<const std::string&> sceneLoaded;

  // Called by the World at the end of each frame.
  void processPendingLoad();
  bool hasPendingLoad() const { return pending_.has_value(); }

 private:
  struct Registered {
    int buildIndex;
    std::string name;
    Builder builder;
  };
  struct Pending {
    const Registered* scene;
    int framesLeft;
    std::shared_ptr<AsyncOperation> op;
  };
  const Registered* find(int buildIndex);
  const Registered* find(const std::string& name);
  void request(const Registered* scene, int framesLeft, std::shared_ptr<AsyncOperation> op);
  void load(const Registered& scene);

  World& world_;
  std::map<int, Registered> byIndex_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<Pending> pending_;
};

}  // namespace engine
