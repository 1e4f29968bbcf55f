/*
 * Runs a World's frame and carries its objects from creation through Awake, OnEnable and Start to
 * teardown. New components pass through refreshComponent, which queues their Start and keeps the
 * flags that runPhase reads to decide whom to call. Game code's Destroy only marks and queues; the
 * queue is worked off at the end of step, after the phases have run. Until then a removed object
 * or behaviour leaves an empty slot in its list, so that index loops in progress stay valid, and
 * compactLists closes the gaps and renumbers the stored indexes.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// The scheduler, scene manager and application receive *this before the members declared after
// them, such as objects_ and systems_, are constructed, so their constructors must not reach into
// those lists.
World::World()
    : mainThreadQueue_(std::make_shared<MainThreadQueue>()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      application_(std::make_unique<Application>(*this)) {
  // The log keeps a pointer into time_, which holds because both are members of the same World and
  // a World can't be copied.
  log_.setClock(&time_.unscaledTime_);
}

// Only roots are passed to destroyNow, since it takes the children along. It nulls slots instead
// of erasing them, so the index stays right, and objects that a callback appends are still reached
// by the loop.
World::~World() {
  mainThreadQueue_->close();
  routines_->stopAll();
  // Objects die before the systems they registered with.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* go = objects_[i];
    if (go && !go->transform().parent()) destroyNow(*go);
  }
  owned_.clear();
  objects_.clear();
  behaviours_.clear();
  for (auto& list : phaseLists_) list.clear();
  systems_.clear();
  orderedSystems_.clear();
  statics_.clear();
}

// ---------------------------------------------------------------- frame

template <class F>
void World::forEachSystem(F&& call) {
  // Index loop: a hook may create a system (the list grows meanwhile).
  for (size_t i = 0; i < orderedSystems_.size(); ++i) call(*orderedSystems_[i]);
}


// Unscaled time takes the whole real delta, while game time takes the capped and scaled one. With
// a real delta of 0.5, a maximum of 0.1 and a scale of 2, unscaledTime_ grows by 0.5 and time_ by
// 0.2. The cap comes before the scale and also bounds how many fixed steps one slow frame can
// trigger.
void World::step(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  Time& t = time_;
  ++t.frameCount_;
  t.unscaledDeltaTime_ = static_cast<float>(realDelta);
  t.unscaledTime_ += realDelta;
  const double capped = std::min<double>(realDelta, t.maximumDeltaTime_);
  t.deltaTime_ = static_cast<float>(capped * t.timeScale_);
  t.time_ += t.deltaTime_;

  mainThreadQueue_->drain(log_);
  forEachSystem([&](WorldSystem& s) { s.onFrameStart(); });

  // Fixed steps catch up with game time.
  t.fixedAccumulator_ += t.deltaTime_;
  // Read once, so a callback that changes the fixed step length affects the next frame, not this
  // loop. It must be above zero, or the loop wouldn't end.
  const double fixed = t.fixedDeltaTime_;
  // What is left over carries into the next frame: with a step of 0.02 and 0.05 accumulated, two
  // steps run and 0.01 remains. The 1e-9 lets a step run when rounding leaves the sum a hair
  // short, so the accumulator can end slightly below zero.
  while (t.fixedAccumulator_ + 1e-9 >= fixed) {
    t.fixedAccumulator_ -= fixed;
    t.fixedTime_ += fixed;
    t.inFixedStep_ = true;
    runPendingStarts();
    runPhase(Behaviour::kFixedUpdatePhase, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
    forEachSystem([&](WorldSystem& s) { s.onFixedStep(static_cast<float>(fixed)); });
    routines_->runFixedPass();
    t.inFixedStep_ = false;
  }

  forEachSystem([&](WorldSystem& s) { s.onUIEvents(); });

  runPendingStarts();
  runPhase(Behaviour::kUpdatePhase, "Update", [](Behaviour& b) { b.Update(); });
  routines_->runFramePass();
  forEachSystem([&](WorldSystem& s) { s.onAnimate(t.deltaTime_); });
  runPhase(Behaviour::kLateUpdatePhase, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });

  forEachSystem([&](WorldSystem& s) { s.onGUIBegin(); });
  runPhase(Behaviour::kOnGUIPhase, "OnGUI", [](Behaviour& b) { b.OnGUI(); });
  forEachSystem([&](WorldSystem& s) { s.onGUIEnd(); });

  // Objects whose delay has run out are only queued here, so this must come before processDestroys
  // for them to die in the same frame.
  processDelayedDestroys();
  processDestroys();
  scenes_->processPendingLoad();
  // A second pass, for what was queued while the scene load ran.
  processDestroys();
  compactLists();
  forEachSystem([&](WorldSystem& s) { s.onFrameEnd(); });
}

// Behaviours added by a callback lie beyond n and are not called this time. One that is enabled
// but hasn't had its Start yet is skipped too.
template <class F>
void World::forEachLiveBehaviour(const char* callback, F&& call) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->live_ || !b->started_) continue;
    invokeGuarded(*b, callback, [&] { call(*b); });
  }
}

template <class F>
void World::runPhase(Behaviour::Phase phase, const char* callback, F&& call) {
  // The reference to the list stays good, but its entries may move when a callback adds a
  // behaviour, so they are indexed afresh each time. An emptied entry has runs == false, so b is
  // never null past that check.
  std::vector<PhaseEntry>& list = phaseLists_[phase];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (!list[i].runs) continue;
    Behaviour* b = list[i].behaviour;
    invokeGuarded(*b, callback, [&] { call(*b); });
    // A behaviour whose object went away during the callback has already
    // left the list, so b is read again only while it is alive.
    if (list[i].behaviour == b && b->phaseUnused(phase)) {
      list[i] = {};
      listsDirty_ = true;
    }
  }
}

void World::setLive(Component& c, bool live) {
  c.live_ = live;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) noteRunState(*b);
}

// Keeps each entry's runs equal to live_ && started_, and so must be called after either flag
// changes.
void World::noteRunState(Behaviour& b) {
  const bool runs = b.live_ && b.started_;
  for (size_t phase = 0; phase < phaseLists_.size(); ++phase) {
    std::vector<PhaseEntry>& list = phaseLists_[phase];
    const size_t at = b.phaseIndex_[phase];
    // The identity check is needed because a behaviour dropped from a list keeps its old
    // phaseIndex_, which after compaction may belong to another behaviour.
    if (at < list.size() && list[at].behaviour == &b) list[at].runs = runs;
  }
}

// Each round takes the whole queue, so Starts queued meanwhile form the next round. After 64
// rounds the rest waits for the next call, which keeps Starts that endlessly create objects from
// hanging the frame.
void World::runPendingStarts() {
  // Starts may create objects whose own starts then run in the same pass.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    std::vector<Behaviour*> batch;
    batch.swap(pendingStart_);
    for (Behaviour* b : batch) {
      if (!b) continue;
      // Cleared even when the Start is then skipped: a behaviour disabled before its Start leaves
      // the queue, and refreshComponent queues it again when it is next enabled.
      b->startQueued_ = false;
      if (b->started_ || !b->live_) continue;
      // Set before the call, so a Start that throws is logged once and not repeated, and the
      // behaviour still gets its frame callbacks.
      b->started_ = true;
      noteRunState(*b);
      invokeGuarded(*b, "Start", [&] { b->Start(); });
    }
  }
}

// The sort is stable, so systems with equal order() run in the order they were created.
void World::sortSystems() {
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](const WorldSystem* a, const WorldSystem* b) { return a->order() < b->order(); });
}

// For a component of type name Mover on an object named Crate, the line reads "Mover on 'Crate'
// Update: " followed by the error text.
void World::reportCallbackError(const Object& target, const char* callback, const char* what) {
  std::string where = target.typeName();
  if (auto* c = dynamic_cast<const Component*>(&target)) where += " on '" + c->name() + "'";
  log_.error(where + " " + callback + ": " + what);
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *go;
  // owned_ alone holds the object's lifetime; objects_ and the hierarchy keep plain pointers that
  // destroyNow has to clear.
  owned_.emplace(&ref, std::move(go));
  ref.listIndex_ = objects_.size();
  objects_.push_back(&ref);
  ref.scene_ = scenes_->activeScene();
  if (parent) {
    // Linked directly, without SetParent, so the new object's local placement counts as relative
    // to the parent.
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  }
  if (building()) {
    ref.pendingAwake_ = true;
    pendingAwake_.emplace_back(&ref);
  }
  return ref;
}

GameObject* World::Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  return build(templateName, parent, [&](GameObject& root) { root.transform().SetPositionAndRotation(position, rotation); });
}

GameObject* World::Instantiate(const std::string& templateName, Transform* parent) {
  return build(templateName, parent, [](GameObject&) {});
}

// The scope closes on return. If it is the outermost one, an active object has had Awake and
// OnEnable by the time the caller gets the pointer, while its Start still waits in pendingStart_.
GameObject* World::build(const std::string& templateName, Transform* parent,
                         const std::function<void(GameObject&)>& place) {
  const TemplateRegistry::Builder* builder = templates_.find(templateName);
  if (!builder) {
    log_.error("Instantiate: no template named '" + templateName + "'");
    return nullptr;
  }
  // Placed inside the scope, so the template's Awake already sees its placement.
  BuildScope scope(*this);
  GameObject& root = (*builder)(*this);
  // Parenting comes before place, so a world placement given by the caller is worked out against
  // the final parent.
  if (parent) root.transform().SetParent(parent, false);
  place(root);
  return &root;
}

// Changing the root's scene is enough, because destroySceneObjects compares the scene of roots
// only.
void World::DontDestroyOnLoad(GameObject& object) {
  object.transform().root().gameObject().scene_ = scenes_->persistentScene();
}

void World::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // The anchor is kept instead of the pointer, since the object may die before its time. It
    // isn't marked as destroying yet, so searches still find it: with a delay of 2.5 at game time
    // 10, it is queued at the end of the first frame to reach 12.5.
    delayedDestroy_.push_back({time_.time() + delay, object->anchor()});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroying_) return;
    go->destroying_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    // A Transform can't be destroyed by itself; the request is ignored.
    if (c->destroying_ || dynamic_cast<Transform*>(c)) return;
    c->destroying_ = true;
  }
  pendingDestroy_.push_back(object);
}

// Skips an object already queued for destruction, though its children are marked only once
// destroyNow runs and can still be found until then.
GameObject* World::FindWithTag(const std::string& tag) const {
  for (GameObject* go : objects_) {
    if (go && !go->destroying_ && go->activeInHierarchy() && go->tag() == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : objects_) {
    if (go && !go->destroying_ && go->activeInHierarchy() && go->tag() == tag) out.push_back(go);
  }
  return out;
}

GameObject* World::FindWithTagIncludingInactive(const std::string& tag) const {
  for (GameObject* go : objects_) {
    if (go && !go->destroying_ && go->tag() == tag) return go;
  }
  return nullptr;
}

GameObject* World::Find(const std::string& name) const {
  for (GameObject* go : objects_) {
    if (go && !go->destroying_ && go->activeInHierarchy() && go->name() == name) return go;
  }
  return nullptr;
}

// Slots emptied since the last compaction don't count; objects still waiting to be destroyed do.
size_t World::objectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](GameObject* g) { return g != nullptr; }));
}

// ---------------------------------------------------------------- lifecycle

World::BuildScope::BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // The depth drops before awakening, so components added by an Awake are refreshed at once
  // instead of being queued again.
  if (--world_.buildDepth_ == 0) world_.awakenPending();
}

void World::awakenPending() {
  // Awakening may build more objects; those join the list and awaken too.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    GameObject* go = pendingAwake_[i].get();
    if (!go) continue;
    go->pendingAwake_ = false;
  }
  // The flags of the whole batch are cleared before the first callback, so that no object in it is
  // passed over by a refresh that an earlier Awake causes. An Awake that opens its own build scope
  // fills the emptied pendingAwake_, and closing that scope awakens the new objects before this
  // batch goes on.
  std::vector<Handle<GameObject>> batch;
  batch.swap(pendingAwake_);
  for (auto& h : batch) {
    if (GameObject* go = h.get()) {
      updateActiveInHierarchy(*go);
      refreshObject(*go);
    }
  }
}

void World::onComponentAdded(GameObject& go, Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->listIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // The behaviour joins every phase list, whether it overrides the callback or not; runPhase
    // drops it from a list once phaseUnused says so.
    for (size_t phase = 0; phase < phaseLists_.size(); ++phase) {
      b->phaseIndex_[phase] = phaseLists_[phase].size();
      phaseLists_[phase].push_back({b, b->live_ && b->started_});
    }
  }
  if (building()) {
    if (!go.pendingAwake_) {
      go.pendingAwake_ = true;
      pendingAwake_.emplace_back(&go);
    }
    return;
  }
  refreshComponent(c);
}

// Brings a component in line with its object's activity and its own enabled flag. Calling it again
// without a change does nothing, so callers may refresh freely.
void World::refreshComponent(Component& c) {
  if (building() && c.gameObject().pendingAwake_) return;
  GameObject& go = c.gameObject();
  if (c.destroying_ || go.destroying_) return;
  if (!c.awoken_ && go.activeInHierarchy()) {
    // Set before the call, so Awake runs once even if it throws or causes another refresh of this
    // component.
    c.awoken_ = true;
    invokeGuarded(c, "Awake", [&] { c.Awake(); });
  }
  // Worked out after Awake, which may have disabled the component, deactivated the object or asked
  // for its destruction.
  const bool want = c.awoken_ && go.activeInHierarchy() && c.enabledSelf() && !c.destroying_;
  if (want && !c.live_) {
    setLive(c, true);
    invokeGuarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      pendingStart_.push_back(b);
    }
  } else if (!want && c.live_) {
    setLive(c, false);
    invokeGuarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::refreshObject(GameObject& go) {
  // Index loop: callbacks may add components to this object.
  for (size_t i = 0; i < go.components_.size(); ++i) refreshComponent(*go.components_[i]);
  // Routines stop here only when the object is inactive; disabling a single behaviour doesn't stop
  // its routines in this function.
  if (!go.activeInHierarchy()) {
    for (auto& c : go.components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_->stopOwnedBy(b, false);
    }
  }
}

// Reads the parent's stored flag, so parents must be updated before their children, as
// refreshHierarchy does by going top down.
void World::updateActiveInHierarchy(GameObject& go) {
  Transform* parent = go.transform().parent();
  go.activeInHierarchy_ = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
}

void World::refreshHierarchy(GameObject& go) {
  ++activationRevision_;
  updateActiveInHierarchy(go);
  // An object still waiting to awaken gets its flag only; awakenPending makes the callbacks later.
  if (!go.pendingAwake_) refreshObject(go);
  // Walks a copy, because callbacks may reparent objects and so change the list.
  auto children = go.transform().children();
  for (Transform* child : children) refreshHierarchy(child->gameObject());
}

void World::broadcastApplicationFocus(bool hasFocus) {
  forEachLiveBehaviour("OnApplicationFocus", [&](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void World::broadcastApplicationPause(bool paused) {
  forEachLiveBehaviour("OnApplicationPause", [&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void World::broadcastApplicationQuit() {
  forEachLiveBehaviour("OnApplicationQuit", [&](Behaviour& b) { b.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- destruction

void World::processDelayedDestroys() {
  if (delayedDestroy_.empty()) return;
  const double now = time_.time();
  std::vector<DelayedDestroy> keep;
  std::vector<Object*> due;
  for (auto& d : delayedDestroy_) {
    if (!d.anchor->target) continue;
    if (d.when <= now) {
      due.push_back(d.anchor->target);
    } else {
      keep.push_back(d);
    }
  }
  delayedDestroy_.swap(keep);
  // Destroy without a delay only marks and queues, so none of the pointers in due can go stale
  // during this loop.
  for (Object* o : due) Destroy(o);
}

void World::processDestroys() {
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    // All anchors are taken before anything dies. If a parent and its child are both in the batch,
    // the parent takes the child with it, and the child's anchor then reads null.
    std::vector<std::shared_ptr<ObjectAnchor>> anchors;
    for (Object* o : batch) anchors.push_back(o->anchor());
    for (auto& anchor : anchors) {
      Object* o = anchor->target;
      if (!o) continue;  // died with a parent earlier in this batch
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        destroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponentNow(*c);
      }
    }
  }
}

void World::destroyComponentNow(Component& c) {
  ++activationRevision_;
  GameObject& go = c.gameObject();
  c.destroying_ = true;
  if (c.live_) {
    setLive(c, false);
    invokeGuarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    routines_->stopOwnedBy(b, true);
    unlistBehaviour(*b);
  }
  if (c.awoken_) invokeGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  // Looked up only now, since the callbacks above may have changed the component list. Erasing
  // frees c, so it must not be used afterwards.
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) go.components_.erase(it);
}

// For a parent A with a child B, OnDisable runs on A then B, next OnDestroy on A then B, and then
// B is freed before A. Every OnDestroy thus still finds the whole hierarchy in memory.
void World::destroyNow(GameObject& root) {
  ++activationRevision_;
  // Collect the hierarchy, then tear it down children first.
  std::vector<GameObject*> order;
  root.transform().ForEachInHierarchy([&](Transform& t) { order.push_back(&t.gameObject()); });
  // Marked before any callback, so searches pass over the whole hierarchy, a further Destroy on it
  // does nothing and refreshComponent can't enable its components again.
  for (GameObject* go : order) go->destroying_ = true;
  for (GameObject* go : order) {
    for (auto& c : go->components_) {
      c->destroying_ = true;
      if (c->live_) {
        setLive(*c, false);
        invokeGuarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (GameObject* go : order) {
    for (auto& c : go->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_->stopOwnedBy(b, true);
      if (c->awoken_) invokeGuarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  // Must come before the freeing below, or the surviving parent would keep a pointer to a dead
  // child.
  root.transform().detachFromParent();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* go = *it;
    // All behaviours of the object leave the lists before the first one is freed, so no list
    // points at a dead behaviour while destructors run.
    for (auto& c : go->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) unlistBehaviour(*b);
    }
    // Components go in reverse order of addition.
    while (!go->components_.empty()) go->components_.pop_back();
    if (go->listIndex_ < objects_.size() && objects_[go->listIndex_] == go) objects_[go->listIndex_] = nullptr;
    listsDirty_ = true;
    owned_.erase(go);
  }
}

void World::destroySceneObjects(Scene* scene) {
  // Handles, because the callbacks run for one root may bring about the death of another.
  std::vector<Handle<GameObject>> roots;
  for (GameObject* go : objects_) {
    if (go && !go->transform().parent() && go->scene_ == scene) roots.emplace_back(go);
  }
  for (auto& h : roots) {
    if (GameObject* go = h.get()) destroyNow(*go);
  }
  processDestroys();
}

void World::unlistBehaviour(Behaviour& b) {
  if (b.listIndex_ < behaviours_.size() && behaviours_[b.listIndex_] == &b) behaviours_[b.listIndex_] = nullptr;
  for (size_t phase = 0; phase < phaseLists_.size(); ++phase) {
    std::vector<PhaseEntry>& list = phaseLists_[phase];
    const size_t at = b.phaseIndex_[phase];
    if (at < list.size() && list[at].behaviour == &b) list[at] = {};
  }
  // Blanks the queued Start as well; runPendingStarts skips null entries.
  if (b.startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
  listsDirty_ = true;
}

// Moves entries, so it must not run while a loop is walking these lists. Order is kept and the
// stored indexes follow: after [A, null, C] becomes [A, C], C's index goes from 2 to 1.
void World::compactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  std::erase(objects_, nullptr);
  std::erase(behaviours_, nullptr);
  std::erase(pendingStart_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->listIndex_ = i;
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
  for (size_t phase = 0; phase < phaseLists_.size(); ++phase) {
    std::vector<PhaseEntry>& list = phaseLists_[phase];
    std::erase_if(list, [](const PhaseEntry& e) { return !e.behaviour; });
    for (size_t i = 0; i < list.size(); ++i) list[i].behaviour->phaseIndex_[phase] = i;
  }
}

}  // namespace engine
