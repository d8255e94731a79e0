// The scene: owns every node, runs the frame, routes the pointer, resolves handles and paths.
//
// One frame (Step): deliver queued pointer events -> Start of new behaviours -> Update of live
// behaviours in creation order -> due timers -> deferred destroys. Destroy() only queues: the
// node, its subtree and their behaviours go at the end of the frame, and every handle to them
// reads as empty from then on. A Ref to one of their behaviours reads as empty at once.
//
// Details of the frame: behaviours attached or shown during the start step (by another Start)
// start in the same step; those attached later in the frame start next frame, so Start always
// precedes the first Update. Start also precedes input: every behaviour that can start does so
// before each pointer event is delivered, so no node takes input while its own behaviour or an
// ancestor's has yet to start, whatever made it (an Update, a timer, a network answer between
// frames, the handler of an earlier event). A node queued for destruction gets no Update and no
// timer callback any more, is not found and is not hit by the pointer, but its handle resolves
// until the flush (a Ref to its behaviour does not). Destroying a subtree runs OnDestroy parents
// first (pre-order), while every node of the subtree is still reachable; then the nodes are freed
// children first. Timers due in the same frame run in the order they fell due; timers added by a
// timer callback run at a later frame, even with no delay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/node.hpp"

namespace quorvel {

class Scene;

// A typed reference to a behaviour, through its node's handle: empty as soon as the node's
// destruction is queued (by Destroy or Clear, of the node or of an ancestor), so that code
// holding it never talks to a view that is already on its way out.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(Scene* scene, NodeHandle node) : scene_(scene), node_(node) {}
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  NodeHandle node() const { return node_; }
  void reset() { node_ = {}; }

 private:
  Scene* scene_ = nullptr;
  NodeHandle node_;
};

class Scene {
 public:
  Scene();
  // Frees every node without OnDestroy, so that behaviours never reach services that may already
  // be gone; call Clear() first for an orderly end.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  NodeHandle root() const { return root_; }  // named "Root", not part of any path

  // Creates an active node as the last child of `parent` (the root when empty). Under a
  // destroyed parent nothing is created and the handle is empty.
  NodeHandle Create(std::string name, NodeHandle parent = {});
  // The node, or nullptr once destroyed (also for an empty handle).
  Node* Get(NodeHandle handle) const;
  Node& At(NodeHandle handle) const;  // asserts the node is alive
  bool Alive(NodeHandle handle) const { return Get(handle) != nullptr; }

  // Attaches a behaviour (one per node). Its Start runs at the next frame's start step.
  template <class T, class... Args>
  T& Attach(NodeHandle node, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachBehaviour(node, std::move(owned));
    return ref;
  }
  template <class T>
  T* BehaviourOf(NodeHandle node) const {
    Node* n = Get(node);
    return n ? dynamic_cast<T*>(n->behaviour()) : nullptr;
  }

  // Queues the node and its subtree for destruction at the end of the frame (at once, when
  // called outside a frame). The root is never destroyed.
  void Destroy(NodeHandle node);
  // Destroys every node now except the root, running OnDestroy of their behaviours. Inside a
  // frame the nodes are queued like Destroy() instead, so no running behaviour is freed.
  void Clear();

  // Sets a label's text / a node's active flag; nothing happens for a destroyed node (or, for
  // the text, a node without a label), so views may refresh widgets that are already gone.
  void SetText(NodeHandle label, std::string_view text) const;
  void SetActive(NodeHandle node, bool active) const;

  // Active in the hierarchy: the node and all its ancestors are active.
  bool ActiveInHierarchy(NodeHandle node) const;
  // Node names from the root's child down to this node, joined by '/'.
  std::string PathOf(NodeHandle node) const;
  // Active nodes whose full path ends with `path` (whole names, '/'-separated).
  std::vector<NodeHandle> FindAll(std::string_view path) const;
  // The single active node matching `path`; empty when none or several match.
  NodeHandle Find(std::string_view path) const;
  // The first child (direct) with this name, or empty.
  NodeHandle Child(NodeHandle parent, std::string_view name) const;
  // Pre-order walk of the subtree, back to front as drawn. `visit` must not create or destroy
  // nodes.
  void Walk(NodeHandle from, const std::function<void(Node&)>& visit) const;
  // Pre-order walk of the part of the subtree that is active in the hierarchy (nothing when
  // `from` is not), with each node's local-to-canvas transform. Same rule for `visit`.
  void WalkActive(NodeHandle from, const std::function<void(Node&, const Affine&)>& visit) const;
  // The same walk for visits that need no transforms, which it does not compute.
  void WalkActive(NodeHandle from, const std::function<void(Node&)>& visit) const;

  // Local-to-canvas transform of a node (its pivot at the local origin).
  Affine WorldTransform(NodeHandle node) const;
  // Canvas position of the node's pivot and of its rectangle's centre.
  Vec2 WorldPosition(NodeHandle node) const;
  Vec2 WorldCenter(NodeHandle node) const;

  // Pointer input in canvas coordinates, delivered at the start of the next frame to the topmost
  // active, interactable button or touch area under it (or swallowed by a node that blocks).
  // A click is a down and an up on the same button. A touch area gets onUp from the up that
  // follows its down wherever the pointer is then, while the area is alive and active.
  //
  // One pointer: a press begins with a down while no press is held and ends with the next up; a
  // down while one is held (a second finger) is part of the held press. A press lands on the node
  // that was under the pointer when the down was reported here, and only if that node is still
  // the one under it when the down is delivered. So a press never goes to a button that became
  // pressable after it began (opened, shown or moved under the finger by a network answer or by
  // an earlier event's handler), nor to what that button now covers; and a finger held since
  // before a panel opened presses nothing on it until it has been lifted.
  void PointerDown(Vec2 canvas);
  void PointerUp(Vec2 canvas);
  // The node that would receive a pointer at this position, or empty.
  NodeHandle HitTest(Vec2 canvas) const;
  // The topmost node at this position that receives a pointer or swallows it, or empty.
  NodeHandle TopAt(Vec2 canvas) const;
  // Where a finger reaches the node: its centre when nothing covers that, else the first spot of
  // a 9 x 9 grid over its rectangle (top row first) that the node receives. Empty when none.
  std::optional<Vec2> PressPoint(NodeHandle node) const;

  // The keyboard's focus: the renderer rings this node while it is active in the hierarchy.
  // Empty for none; a destroyed node shows no ring.
  void SetFocus(NodeHandle node) { focus_ = node; }
  NodeHandle focus() const { return focus_; }

  // Runs one frame of `unscaledDt` seconds; behaviours see unscaledDt * timeScale.
  void Step(float unscaledDt);
  float timeScale = 1.0f;
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  uint64_t frameCount() const { return frameCount_; }

  // Timers (used through Behaviour::After). A timer with an empty owner belongs to the scene
  // and only ends by running or by CancelTimer. Ids start at 1; cancelling an unknown or spent
  // id does nothing.
  TimerId AddTimer(NodeHandle owner, float seconds, std::function<void()> fn, TimeKind kind);
  void CancelTimer(TimerId id);
  // Unscaled seconds from now until the soonest pending timer falls due (0 when one is due
  // already); none when no timer is pending, or only scaled ones while time stands still.
  std::optional<double> SecondsToNextTimer() const;

 private:
  struct Slot {
    std::unique_ptr<Node> node;
    uint32_t generation = 0;
  };
  struct Timer {
    TimerId id;  // 0 once run or cancelled; swept after the timer step
    NodeHandle owner;
    double due;
    TimeKind kind;
    std::function<void()> fn;
  };
  struct PointerEvent {
    bool down;
    Vec2 position;
    NodeHandle reportedOver;  // for a down: the node it would reach when it was reported
  };

  struct DueTimer {
    double late;  // seconds past its due time, in its own time kind
    TimerId id;
    size_t index;
  };

  void AttachBehaviour(NodeHandle node, std::unique_ptr<Behaviour> behaviour);
  void DeliverPointer(const PointerEvent& event);
  void QueueDestroy(Node& node);
  void DestroyNow(NodeHandle node);
  void FlushDestroys();
  void RunTimers();
  void StartBehaviours();
  void UpdateBehaviours();
  bool Startable(NodeHandle node) const;
  void FreeSlot(NodeHandle handle);
  void CollectSubtree(NodeHandle from, std::vector<NodeHandle>& out) const;
  template <class Visit>
  void VisitActive(Node& node, const Affine& parentWorld, Visit& visit) const;
  template <class Visit>
  void VisitFindable(const Node& node, Visit& visit) const;
  bool MatchesPath(const Node& node, std::string_view path) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  NodeHandle root_;
  std::vector<NodeHandle> behaviourOrder_;  // nodes with behaviours, in attach order
  std::vector<NodeHandle> destroyQueue_;
  std::vector<Timer> timers_;
  std::vector<PointerEvent> pointerQueue_;
  // Reused every frame so that a steady frame allocates nothing.
  std::vector<NodeHandle> subtree_;
  std::vector<DueTimer> dueTimers_;
  std::vector<std::unique_ptr<Behaviour>> orphans_;  // misattached, kept until the next flush
  NodeHandle focus_;
  NodeHandle pressed_;        // button or touch area that received the held press's down
  bool pointerHeld_ = false;  // a down was delivered and its up not yet
  TimerId nextTimerId_ = 1;
  bool inFrame_ = false;
  bool flushing_ = false;
  size_t freedSinceSweep_ = 0;  // nodes freed since behaviourOrder_ was last compacted
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  uint64_t frameCount_ = 0;

  template <class T>
  friend class Ref;
  template <class T>
  T* ReferencedBehaviour(NodeHandle node) const {
    const Node* n = Get(node);
    return n != nullptr && !n->destroyQueued_ ? dynamic_cast<T*>(n->behaviour()) : nullptr;
  }
};

template <class T>
T* Ref<T>::get() const {
  return scene_ ? scene_->ReferencedBehaviour<T>(node_) : nullptr;
}

}  // namespace quorvel
