// The scene: slot pool of nodes, frame loop, deferred destruction, timers, pointer routing and
// path lookup. Every loop over a list that callbacks can change goes by index and resolves
// handles afresh, so callbacks may create and destroy nodes freely.
#include "engine/scene.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace quorvel {

namespace {

// Keeps a tree of heap-allocated nodes whose links are index and generation pairs, so a link to a
// freed node resolves to null instead of dangling. Step advances the two clocks, then drives
// input, starts, updates, timers and the destroy flush over shared lists. During that time
// inFrame_ makes Destroy and Clear only queue, which keeps nodes and list positions stable under
// running callbacks; outside a frame they flush at once. Lookups, transforms and hit tests cache
// nothing: they walk parents or children on each call, so they reflect the tree as it stands at
// that moment.
constexpr const char* kRootName = "Root";

}  // namespace

Scene::Scene() {
  // The root takes slot 0 at generation 1 and keeps it: Destroy refuses the root, so the slot
  // never reaches the free list. Its parent_ stays empty, which is what ends the upward walks.
  slots_.push_back(Slot{std::make_unique<Node>(), 1});
  root_ = {0, 1};
  Node& root = *slots_[0].node;
  root.handle_ = root_;
  root.name = kRootName;
}

Scene::~Scene() = default;

NodeHandle Scene::Create(std::string name, NodeHandle parent) {
  // This pointer survives the push_back below because nodes live on the heap; only the Slot
  // entries move when slots_ grows.
  Node* parentNode = Get(parent ? parent : root_);
  assert(parentNode != nullptr && "Create under a destroyed parent");
  if (parentNode == nullptr) return {};
  uint32_t index = 0;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{nullptr, 1});
  }
  // Taken after the possible push_back, which could have moved the slots. A reused slot keeps the
  // generation that FreeSlot gave it, so the new handle differs from those of earlier occupants.
  Slot& slot = slots_[index];
  slot.node = std::make_unique<Node>();
  Node& node = *slot.node;
  node.handle_ = {index, slot.generation};
  node.parent_ = parentNode->handle_;
  node.name = std::move(name);
  // A child of a node on its way out goes with it.
  node.destroyQueued_ = parentNode->destroyQueued_;
  parentNode->children_.push_back(node.handle_);
  return node.handle_;
}

// A handle resolves only while its generation equals the slot's. After node {5, 1} is freed, slot
// 5 is at generation 2, so {5, 1} gives null even when a new node lives there.
Node* Scene::Get(NodeHandle handle) const {
  if (handle.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.index];
  return slot.generation == handle.generation ? slot.node.get() : nullptr;
}

// The assert is the only check, so call this only with a handle known to be alive, such as root_
// or one just tested.
Node& Scene::At(NodeHandle handle) const {
  Node* node = Get(handle);
  assert(node != nullptr && "At() on a destroyed or empty handle");
  return *node;
}

void Scene::AttachBehaviour(NodeHandle handle, std::unique_ptr<Behaviour> behaviour) {
  Node* node = Get(handle);
  assert(node != nullptr && "Attach to a destroyed node");
  assert((node == nullptr || node->behaviour_ == nullptr) && "one behaviour per node");
  // Misuse in a release build keeps the reference Attach returned valid until the next flush.
  if (node == nullptr) {
    orphans_.push_back(std::move(behaviour));
    return;
  }
  if (node->behaviour_ != nullptr) orphans_.push_back(std::move(node->behaviour_));
  // Set after the behaviour was constructed, so its constructor cannot rely on them; Start is the
  // first of the frame's callbacks and already can.
  behaviour->scene_ = this;
  behaviour->node_ = handle;
  node->behaviour_ = std::move(behaviour);
  behaviourOrder_.push_back(handle);
}

void Scene::Destroy(NodeHandle handle) {
  Node* node = Get(handle);
  // Stale handles, the root and nodes already on their way out are ignored, so repeated calls
  // queue a node once.
  if (node == nullptr || handle == root_ || node->destroyQueued_) return;
  QueueDestroy(*node);
  if (!inFrame_) FlushDestroys();
}

// Queues only the root's direct children, since each takes its subtree along. QueueDestroy sets
// flags without unlinking anything, so the child list does not shift under this loop.
void Scene::Clear() {
  Node& root = At(root_);
  for (size_t i = 0; i < root.children_.size(); ++i) {
    Node* child = Get(root.children_[i]);
    if (child != nullptr && !child->destroyQueued_) QueueDestroy(*child);
  }
  if (!inFrame_) FlushDestroys();
}

void Scene::QueueDestroy(Node& node) {
  node.destroyQueued_ = true;
  // Marks the subtree so that it gets no Update, no timer and no pointer from now on.
  const auto mark = [this](auto& self, Node& n) -> void {
    n.destroyQueued_ = true;
    for (size_t i = 0; i < n.children_.size(); ++i) {
      if (Node* child = Get(n.children_[i])) self(self, *child);
    }
  };
  mark(mark, node);
  // Only the top of the subtree enters the queue; DestroyNow finds the descendants itself,
  // including those created after this call.
  destroyQueue_.push_back(node.handle_);
}

// Appends in pre-order: A with children B and C, where B has child D, gives A, B, D, C. DestroyNow
// relies on this, notifying forwards and freeing backwards as C, D, B, A.
void Scene::CollectSubtree(NodeHandle from, std::vector<NodeHandle>& out) const {
  const Node* node = Get(from);
  if (node == nullptr) return;
  out.push_back(from);
  for (size_t i = 0; i < node->children_.size(); ++i) CollectSubtree(node->children_[i], out);
}

void Scene::DestroyNow(NodeHandle handle) {
  if (Get(handle) == nullptr) return;  // went with an ancestor queued before it
  // OnDestroy may create nodes inside the subtree; collect again until every behaviour was told.
  bool ranBehaviour = true;
  while (ranBehaviour) {
    ranBehaviour = false;
    subtree_.clear();
    CollectSubtree(handle, subtree_);
    for (size_t i = 0; i < subtree_.size(); ++i) {
      Node* node = Get(subtree_[i]);
      // The flag carries over from pass to pass, so a repeated collection notifies only nodes that
      // are new since the last one. It is set before the call, and OnDestroy runs even for a
      // behaviour that never started.
      if (node == nullptr || node->destroyNotified_) continue;
      node->destroyNotified_ = true;
      node->destroyQueued_ = true;
      if (node->behaviour_ != nullptr) {
        ranBehaviour = true;
        node->behaviour_->OnDestroy();
      }
    }
  }
  // Unlinks the top node while its parent_ can still be read. Links inside the subtree need no
  // such care, because both ends are freed.
  if (Node* parent = Get(At(handle).parent_)) {
    auto& siblings = parent->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), handle);
    if (it != siblings.end()) siblings.erase(it);
  }
  // The last pass ran no OnDestroy, so subtree_ is complete here. The decrement sits in the
  // condition because an unsigned index cannot go below zero to end the loop.
  for (size_t i = subtree_.size(); i-- > 0;) FreeSlot(subtree_[i]);
}

void Scene::FreeSlot(NodeHandle handle) {
  Slot& slot = slots_[handle.index];
  std::unique_ptr<Node> node = std::move(slot.node);
  // The new generation is what cuts off old handles. On overflow it skips 0, so live generations
  // start at 1 again.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(handle.index);
  ++freedSinceSweep_;
  node.reset();  // after the handle reads empty, for anything the behaviour's destructor does
}

void Scene::FlushDestroys() {
  if (flushing_) return;  // a destroy requested by OnDestroy joins the running flush
  flushing_ = true;
  // By index with a fresh size check, because OnDestroy may append to the queue; such entries are
  // handled in this same loop.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(destroyQueue_[i]);
  destroyQueue_.clear();
  orphans_.clear();
  flushing_ = false;
  if (freedSinceSweep_ == 0) return;
  freedSinceSweep_ = 0;
  // Dead handles could stay in the order without harm, as they resolve to null, but they would
  // pile up. The sweep runs only after nodes were freed, and keeps the remaining order.
  std::erase_if(behaviourOrder_, [this](NodeHandle h) {
    const Node* node = Get(h);
    return node == nullptr || node->behaviour_ == nullptr;
  });
  // Drops timers whose owner is gone. A timer without an owner stays until it runs or is
  // cancelled.
  std::erase_if(timers_, [this](const Timer& t) {
    return t.id == 0 || (static_cast<bool>(t.owner) && Get(t.owner) == nullptr);
  });
}

// The root counts as an ancestor, so switching it off makes the whole scene inactive.
bool Scene::ActiveInHierarchy(NodeHandle handle) const {
  const Node* node = Get(handle);
  if (node == nullptr) return false;
  for (; node != nullptr; node = Get(node->parent_)) {
    if (!node->active) return false;
  }
  return true;
}

std::string Scene::PathOf(NodeHandle handle) const {
  std::string path;
  // Climbs from the node and puts each parent's name in front: Ok, then Panel/Ok, then
  // Menu/Panel/Ok. The root and a dead handle both give an empty string.
  for (const Node* node = Get(handle); node != nullptr && node->handle_ != root_;
       node = Get(node->parent_)) {
    path = path.empty() ? node->name : node->name + '/' + path;
  }
  return path;
}

bool Scene::MatchesPath(const Node& node, std::string_view path) const {
  const Node* current = &node;
  std::string_view rest = path;
  for (;;) {
    // Compares from the right while climbing: for Panel/Ok, Ok must be this node's name and Panel
    // its parent's. Reaching the root with names left over fails, and so does an empty segment, as
    // in an empty path, /Ok or Panel//Ok.
    const size_t slash = rest.rfind('/');
    const std::string_view segment =
        slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    if (segment.empty() || current == nullptr || current->handle_ == root_ ||
        current->name != segment) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    rest = rest.substr(0, slash);
    current = Get(current->parent_);
  }
}

template <class Visit>
void Scene::VisitFindable(const Node& node, Visit& visit) const {
  // Returning here prunes the whole subtree, so descendants of a hidden or queued node need no
  // check of their ancestors.
  if (!node.active || node.destroyQueued_) return;
  visit(node);
  for (size_t i = 0; i < node.children_.size(); ++i) {
    if (const Node* child = Get(node.children_[i])) VisitFindable(*child, visit);
  }
}

std::vector<NodeHandle> Scene::FindAll(std::string_view path) const {
  std::vector<NodeHandle> found;
  auto visit = [&](const Node& node) {
    if (MatchesPath(node, path)) found.push_back(node.handle_);
  };
  VisitFindable(At(root_), visit);
  return found;
}

NodeHandle Scene::Find(std::string_view path) const {
  NodeHandle first;
  int count = 0;
  auto visit = [&](const Node& node) {
    // The order of the conditions matters: count rises only on a match, and first is set only by
    // the first one. After a second match the walk goes on but compares no more paths.
    if (count < 2 && MatchesPath(node, path) && ++count == 1) first = node.handle_;
  };
  VisitFindable(At(root_), visit);
  return count == 1 ? first : NodeHandle{};
}

// Unlike Find, this also returns children that are inactive or queued for destruction.
NodeHandle Scene::Child(NodeHandle parent, std::string_view name) const {
  const Node* node = Get(parent);
  if (node == nullptr) return {};
  for (NodeHandle child : node->children_) {
    const Node* c = Get(child);
    if (c != nullptr && c->name == name) return child;
  }
  return {};
}

void Scene::Walk(NodeHandle from, const std::function<void(Node&)>& visit) const {
  const auto walk = [&](auto& self, Node& node) -> void {
    visit(node);
    for (size_t i = 0; i < node.children_.size(); ++i) {
      if (Node* child = Get(node.children_[i])) self(self, *child);
    }
  };
  if (Node* node = Get(from)) walk(walk, *node);
}

template <class Visit>
void Scene::VisitActive(Node& node, const Affine& parentWorld, Visit& visit) const {
  if (!node.active) return;
  // The parent's transform goes on the left, so a local point passes through this node first and
  // its ancestors after. Handing the result down spares each node its own climb to the root.
  const Affine world = parentWorld * Affine::Trs(node.position, node.rotation, node.scale);
  // A visit that returns false cuts off the node's children, but not its siblings.
  if (!visit(node, world)) return;
  for (size_t i = 0; i < node.children_.size(); ++i) {
    if (Node* child = Get(node.children_[i])) VisitActive(*child, world, visit);
  }
}

void Scene::WalkActive(NodeHandle from,
                       const std::function<void(Node&, const Affine&)>& visit) const {
  Node* node = Get(from);
  // Ancestors above the starting node are checked once here; from there down the walk tests each
  // node's own flag.
  if (node == nullptr || !ActiveInHierarchy(from)) return;
  auto descend = [&](Node& n, const Affine& world) {
    visit(n, world);
    return true;
  };
  VisitActive(*node, WorldTransform(node->parent_), descend);
}

void Scene::WalkActive(NodeHandle from, const std::function<void(Node&)>& visit) const {
  Node* node = Get(from);
  if (node == nullptr || !ActiveInHierarchy(from)) return;
  const auto walk = [&](auto& self, Node& active) -> void {
    visit(active);
    for (size_t i = 0; i < active.children_.size(); ++i) {
      Node* child = Get(active.children_[i]);
      if (child != nullptr && child->active) self(self, *child);
    }
  };
  walk(walk, *node);
}

Affine Scene::WorldTransform(NodeHandle handle) const {
  Affine world;
  for (const Node* node = Get(handle); node != nullptr; node = Get(node->parent_)) {
    // Each step up multiplies on the left, so node N under P under root R ends as R * P * N.
    world = Affine::Trs(node->position, node->rotation, node->scale) * world;
  }
  return world;
}

Vec2 Scene::WorldPosition(NodeHandle handle) const {
  const Affine world = WorldTransform(handle);
  // The pivot is the local origin, and a transform maps the origin to its translation.
  return {world.tx, world.ty};
}

Vec2 Scene::WorldCenter(NodeHandle handle) const {
  const Node* node = Get(handle);
  if (node == nullptr) return {};
  const Rect rect = node->LocalRect();
  return WorldTransform(handle).Apply(
      {(rect.left + rect.right) * 0.5f, (rect.bottom + rect.top) * 0.5f});
}

std::optional<Vec2> Scene::PressPoint(NodeHandle handle) const {
  const Node* node = Get(handle);
  if (node == nullptr) return std::nullopt;
  const Vec2 centre = WorldCenter(handle);
  if (HitTest(centre) == handle) return centre;
  constexpr int kGrid = 9;
  const Rect rect = node->LocalRect();
  const Affine world = WorldTransform(handle);
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      // Samples the middle of each cell, so the points stay off the rectangle's edges: column 0
      // lies at 0.5 / 9, about 0.056 of the width, and column 8 at about 0.944. Each miss costs a
      // full HitTest from the root.
      const float fx = (static_cast<float>(column) + 0.5f) / kGrid;
      const float fy = (static_cast<float>(row) + 0.5f) / kGrid;
      const Vec2 at = world.Apply(
          {rect.left + fx * (rect.right - rect.left), rect.top - fy * (rect.top - rect.bottom)});
      if (HitTest(at) == handle) return at;
    }
  }
  return std::nullopt;
}

void Scene::PointerDown(Vec2 canvas) {
  // What the player pressed is what the scene showed when the down came in, not what may have
  // opened under the finger by the time it is delivered.
  pointerQueue_.push_back({true, canvas, HitTest(canvas)});
}

void Scene::PointerUp(Vec2 canvas) {
  // An up carries no node, because DeliverPointer takes the target from pressed_.
  pointerQueue_.push_back({false, canvas, {}});
}

NodeHandle Scene::HitTest(Vec2 canvas) const {
  const NodeHandle top = TopAt(canvas);
  const Node* node = Get(top);
  if (node == nullptr) return {};
  // When the topmost node only blocks, the answer is empty rather than the button behind it.
  const bool receives = (node->button && node->button->interactable) || node->touchArea;
  return receives ? top : NodeHandle{};
}

NodeHandle Scene::TopAt(Vec2 canvas) const {
  // Later visits overwrite earlier ones. Children come after their parent and later siblings after
  // earlier ones, so the last hit is the one drawn on top.
  NodeHandle top;
  auto visit = [&](const Node& node, const Affine& world) {
    if (node.destroyQueued_) return false;
    const bool receives = (node.button && node.button->interactable) || node.touchArea;
    // The children are still visited: a plain container may hold buttons, even outside its own
    // rectangle.
    if (!receives && !node.blocksPointer) return true;
    // A node squashed to nothing covers no point.
    if (world.a * world.d - world.b * world.c == 0.0f) return true;
    if (node.LocalRect().Contains(world.Inverse().Apply(canvas))) top = node.handle_;
    return true;
  };
  VisitActive(At(root_), Affine{}, visit);
  return top;
}

void Scene::DeliverPointer(const PointerEvent& event) {
  if (event.down) {
    if (pointerHeld_) return;  // a second finger: part of the press already held
    pointerHeld_ = true;
    const NodeHandle over = HitTest(event.position);
    // Pressed only if the same node is hit now as at report time. The press counts as held even
    // when this comes out empty, so the downs that follow are ignored until the next up.
    pressed_ = over == event.reportedOver ? over : NodeHandle{};
    const Node* node = Get(pressed_);
    if (node != nullptr && node->touchArea && node->touchArea->onDown) {
      // A copy, so the handler may replace itself.
      const auto onDown = node->touchArea->onDown;
      onDown(event.position);
    }
    return;
  }
  const NodeHandle target = pressed_;
  // Cleared before any handler runs, so the press is over whatever the handlers do.
  pressed_ = {};
  pointerHeld_ = false;
  const Node* node = Get(target);
  if (node == nullptr || node->destroyQueued_ || !ActiveInHierarchy(target)) return;
  // Decided before onUp, which may move or hide the node; where the finger lifted must not depend
  // on that.
  const bool released = HitTest(event.position) == target;
  if (node->touchArea && node->touchArea->onUp) {
    const auto onUp = node->touchArea->onUp;
    onUp(event.position);
  }
  // Looked up again because onUp may have changed the node: if it made the button not
  // interactable, no click follows.
  node = Get(target);
  if (released && node != nullptr && node->button && node->button->interactable &&
      node->button->onClick) {
    const auto onClick = node->button->onClick;
    onClick();
  }
}

// A behaviour under a hidden node is passed over without being marked, so it starts once the node
// and its ancestors are active.
bool Scene::Startable(NodeHandle handle) const {
  const Node* node = Get(handle);
  return node != nullptr && !node->destroyQueued_ && node->behaviour_ != nullptr &&
         !node->behaviour_->started_ && ActiveInHierarchy(handle);
}

void Scene::StartBehaviours() {
  // By index over the growing list: a behaviour attached by a Start starts in this step too.
  // A pass that started something is followed by another, since a Start may have shown a node
  // that the pass had already gone by: at the end no behaviour in the active hierarchy is left
  // unstarted.
  for (bool startedAny = true; startedAny;) {
    startedAny = false;
    for (size_t i = 0; i < behaviourOrder_.size(); ++i) {
      // A copy, since Start may attach behaviours and so reallocate the list.
      const NodeHandle handle = behaviourOrder_[i];
      if (!Startable(handle)) continue;
      Behaviour& behaviour = *At(handle).behaviour_;
      behaviour.started_ = true;
      behaviour.Start();
      startedAny = true;
    }
  }
}

void Scene::UpdateBehaviours() {
  // Fixed before the loop, so behaviours attached by an Update wait. The list cannot shrink
  // meanwhile, because it is compacted only in the flush. The checks below are made per entry, as
  // an earlier Update may have hidden or destroyed a later node.
  const size_t count = behaviourOrder_.size();
  for (size_t i = 0; i < count; ++i) {
    const NodeHandle handle = behaviourOrder_[i];
    const Node* node = Get(handle);
    if (node == nullptr || node->destroyQueued_ || node->behaviour_ == nullptr ||
        !node->behaviour_->started_ || !ActiveInHierarchy(handle)) {
      continue;
    }
    node->behaviour_->Update(deltaTime_);
  }
}

TimerId Scene::AddTimer(NodeHandle owner, float seconds, std::function<void()> fn, TimeKind kind) {
  // Written as a negated comparison so that NaN becomes 0 too, as negative delays do.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  const double now = kind == TimeKind::Scaled ? time_ : unscaledTime_;
  const TimerId id = nextTimerId_++;
  timers_.push_back({id, owner, now + seconds, kind, std::move(fn)});
  return id;
}

void Scene::CancelTimer(TimerId id) {
  if (id == 0) return;
  const auto it =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (it == timers_.end()) return;
  // Only marked, not erased: RunTimers may be going through its list of positions in timers_, and
  // erasing would shift them. Id 0 is refused above because it would match such a spent entry.
  it->id = 0;
  it->fn = nullptr;
}

void Scene::RunTimers() {
  // Only timers that exist now: one added by a callback waits for a later frame.
  dueTimers_.clear();
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    const Timer& t = timers_[i];
    if (t.id == 0) continue;
    const double now = t.kind == TimeKind::Scaled ? time_ : unscaledTime_;
    // Lateness is stored because due times on the two clocks cannot be compared. A scaled timer
    // due at 9.5 when time_ is 10 is 0.5 late and runs before an unscaled one that is 0.1 late;
    // equal lateness falls back to creation order.
    if (t.due <= now) dueTimers_.push_back({now - t.due, t.id, i});
  }
  std::sort(dueTimers_.begin(), dueTimers_.end(), [](const DueTimer& x, const DueTimer& y) {
    return x.late != y.late ? x.late > y.late : x.id < y.id;
  });
  for (const DueTimer& due : dueTimers_) {
    // The position still holds, since callbacks can only append to timers_ or zero an id.
    Timer& t = timers_[due.index];
    if (t.id != due.id) continue;  // cancelled by an earlier callback
    // Spent before the callback runs, so a callback that cancels its own timer finds nothing.
    t.id = 0;
    if (t.owner) {
      const Node* owner = Get(t.owner);
      // Only destruction silences a timer; one owned by a hidden node still runs.
      if (owner == nullptr || owner->destroyQueued_) continue;
    }
    // Moved out: the callback may add timers and so move the list.
    const std::function<void()> fn = std::move(t.fn);
    if (fn) fn();
  }
  std::erase_if(timers_, [](const Timer& t) { return t.id == 0; });
}

std::optional<double> Scene::SecondsToNextTimer() const {
  std::optional<double> soonest;
  for (const Timer& t : timers_) {
    if (t.id == 0) continue;
    double left = 0.0;
    if (t.kind == TimeKind::Unscaled) {
      left = t.due - unscaledTime_;
    } else if (timeScale > 0.0f) {
      // Converts scaled seconds to unscaled: 1 second left at timeScale 0.5 takes 2 real seconds.
      left = (t.due - time_) / timeScale;
    } else {
      continue;
    }
    left = std::max(left, 0.0);
    if (!soonest || left < *soonest) soonest = left;
  }
  return soonest;
}

void Scene::Step(float unscaledDt) {
  assert(!inFrame_ && "Step() inside a frame");
  if (inFrame_) return;
  inFrame_ = true;
  unscaledDeltaTime_ = std::max(0.0f, unscaledDt);
  // A negative timeScale counts as 0, so time_ never runs backwards.
  deltaTime_ = unscaledDeltaTime_ * std::max(0.0f, timeScale);
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;

  // Events queued by a handler wait for the next frame. Each event finds every node it can reach
  // started: what an Update, a timer, the host between frames or the previous event made.
  const size_t events = pointerQueue_.size();
  for (size_t i = 0; i < events; ++i) {
    StartBehaviours();
    // Delivered from a copy, because a handler may queue another event and reallocate
    // pointerQueue_.
    DeliverPointer(PointerEvent(pointerQueue_[i]));
  }
  pointerQueue_.erase(pointerQueue_.begin(),
                      pointerQueue_.begin() + static_cast<std::ptrdiff_t>(events));

  // Needed again after the loop, for what the last event created or showed, and for frames without
  // events.
  StartBehaviours();
  UpdateBehaviours();
  RunTimers();
  // Runs while inFrame_ is still set and no other callback is under way, so the nodes queued
  // during the frame can now be freed.
  FlushDestroys();
  inFrame_ = false;
}

void Scene::SetText(NodeHandle label, std::string_view text) const {
  if (Node* node = Get(label); node && node->label) node->label->text = text;
}

void Scene::SetActive(NodeHandle node, bool active) const {
  if (Node* n = Get(node)) n->active = active;
}

}  // namespace quorvel
