#pragma once
// One running game instance: its scenes and objects, clock, log, random
// source, main-thread queue, engine systems and the per-World state that game
// code would otherwise keep in statics. Nothing is shared between Worlds, so
// a host and its clients can run side by side in one process.
//
// Frame order of step(dt):
//   1. posted main-thread work, systems' onFrameStart (input, network receive)
//   2. fixed steps while game time allows, each: pending Starts, FixedUpdate,
//      systems' onFixedStep (physics and contacts), routines waiting for the
//      physics step
//   3. systems' onUIEvents
//   4. pending Starts, Update
//   5. routines (next frame, game/real-time waits, predicates, tasks)
//   6. systems' onAnimate
//   7. LateUpdate
//   8. onGUIBegin, OnGUI, onGUIEnd
//   9. end of frame: due delayed destroys, destroys, scene load, then
//      systems' onFrameEnd (network send, rendering)
//
// Every callback into a component is guarded: an exception (a dead handle
// above all) is logged with the component and callback name, and the frame
// goes on.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateRegistry& templates() { return templates_; }
  RoutineScheduler& routines() { return *routines_; }
  Application& application() { return *application_; }
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThreadQueue_; }

  // Advances one frame by `realDelta` seconds of real time.
  void step(double realDelta);

  // ---- Objects ----
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds a registered template at a world placement, under `parent` if
  // given. Returns null (and logs) for an unknown template.
  GameObject* Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Builds a template under `parent` keeping the template's local placement.
  GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
  // Destroys an object (with its children) or a component at the end of the
  // frame, or after `delay` seconds of game time. Destroying a dead or
  // already destroying object is a no-op.
  void Destroy(Object* object, float delay = 0);
  void Destroy(GameObject& object, float delay = 0) { Destroy(static_cast<Object*>(&object), delay); }
  void Destroy(Component& component, float delay = 0) { Destroy(static_cast<Object*>(&component), delay); }
  // Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // Rises whenever an object's activity may have changed or an object or
  // component died; while it stays put, every activeSelf and every handle's
  // liveness are as they were.
  uint64_t activationRevision() const { return activationRevision_; }

  // ---- Searches (creation order; active in hierarchy unless asked) ----
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* go : objects_) {
      if (!go || go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
      if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* go : objects_) {
      if (!go || go->destroying_ || (!includeInactive && !go->activeInHierarchy())) continue;
      auto part = go->GetComponents<T>();
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  // First object with the tag, inactive ones included.
  GameObject* FindWithTagIncludingInactive(const std::string& tag) const;
  // First active object with this name.
  GameObject* Find(const std::string& name) const;
  size_t objectCount() const;

  // ---- Engine systems and per-World state ----
  // The system of type T, created as T(World&) on first use.
  template <class T>
  T& system() {
    auto key = std::type_index(typeid(T));
    auto it = systems_.find(key);
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    systems_.emplace(key, std::move(created));
    orderedSystems_.push_back(&ref);
    sortSystems();
    return ref;
  }
  template <class T>
  T* findSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Per-World instance of T (default constructed on first use): what game
  // code would keep in static fields lives here.
  template <class T>
  T& statics() {
    auto key = std::type_index(typeid(T));
    auto it = statics_.find(key);
    if (it == statics_.end()) {
      it = statics_.emplace(key, std::shared_ptr<void>(std::make_shared<T>())).first;
    }
    return *static_cast<T*>(it->second.get());
  }

  // Runs a callback into a component, logging what escapes from it.
  template <class F>
  void invokeGuarded(const Object& target, const char* callback, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      reportCallbackError(target, callback, e.what());
    } catch (...) {
      reportCallbackError(target, callback, "unknown exception");
    }
  }

  // Objects made inside a build scope (scene load, instantiate) awaken
  // together when the outermost scope closes, after all their fields are set.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };
  bool building() const { return buildDepth_ > 0; }

  // Raises an application event on every awake behaviour of an active object.
  void broadcastApplicationFocus(bool hasFocus);
  void broadcastApplicationPause(bool paused);
  void broadcastApplicationQuit();

  int64_t nextInstanceId() { return ++lastInstanceId_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneManager;
  friend class Transform;

  GameObject* build(const std::string& templateName, Transform* parent,
                    const std::function<void(GameObject&)>& place);
  void sortSystems();
  template <class F>
  void forEachSystem(F&& call);
  void reportCallbackError(const Object& target, const char* callback, const char* what);
  void refreshComponent(Component& c);
  void refreshObject(GameObject& go);
  void refreshHierarchy(GameObject& go);
  void updateActiveInHierarchy(GameObject& go);
  void awakenPending();
  void onComponentAdded(GameObject& go, Component& c);
  void runPendingStarts();
  template <class F>
  void forEachLiveBehaviour(const char* callback, F&& call);
  template <class F>
  void runPhase(Behaviour::Phase phase, const char* callback, F&& call);
  void processDelayedDestroys();
  void processDestroys();
  void destroyNow(GameObject& go);
  void destroyComponentNow(Component& c);
  void destroySceneObjects(Scene* scene);
  void compactLists();
  void unlistBehaviour(Behaviour& b);
  // The one place a component's live flag changes; a behaviour's phase
  // entries follow it and its start.
  void setLive(Component& c, bool live);
  void noteRunState(Behaviour& b);

  Log log_;
  Time time_;
  Random random_;
  TemplateRegistry templates_;
  std::shared_ptr<MainThreadQueue> mainThreadQueue_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Application> application_;

  int64_t lastInstanceId_ = 0;
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objects_;     // creation order; null slots compacted at frame end
  std::vector<Behaviour*> behaviours_;   // creation order
  // Per frame callback, the behaviours that may have it, in creation order:
  // one found running the do-nothing default leaves its list. Each entry
  // also says whether its behaviour runs now (started, enabled and active),
  // so the frame passes over the others without reaching into them.
  struct PhaseEntry {
    Behaviour* behaviour = nullptr;
    bool runs = false;
  };
  std::array<std::vector<PhaseEntry>, Behaviour::kPhaseCount> phaseLists_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Handle<GameObject>> pendingAwake_;
  std::vector<Object*> pendingDestroy_;
  struct DelayedDestroy {
    double when;
    std::shared_ptr<ObjectAnchor> anchor;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  int buildDepth_ = 0;
  bool listsDirty_ = false;
  uint64_t activationRevision_ = 0;
  uint64_t transformClock_ = 1;  // rises with every transform write (Transform.h)

  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> orderedSystems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
};

}  // namespace engine
