// Scene lifecycle: handles and slot reuse, deferred destruction, frame order, timers, Ref.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/probe.hpp"
#include "engine/scene.hpp"

namespace quorvel {
namespace {

using test::AddProbe;
using test::Probe;
using Log = std::vector<std::string>;

// Each old handle is checked again after its slot has a new owner. A match on index alone would
// make the dead parent and child look alive again.
TEST(SceneHandles, DestroyedHandlesStayEmptyWhenTheSlotIsReused) {
  Scene scene;
  const NodeHandle parent = scene.Create("Parent");
  const NodeHandle child = scene.Create("Child", parent);
  EXPECT_EQ(scene.At(child).parent(), parent);
  scene.Destroy(parent);  // outside a frame: at once, with the subtree
  EXPECT_FALSE(scene.Alive(parent));
  EXPECT_FALSE(scene.Alive(child));
  EXPECT_TRUE(scene.At(scene.root()).children().empty());

  // Two slots were freed, so two nodes are made to take them both. Which slot comes back first is
  // left open, so each index may match either old one.
  const NodeHandle first = scene.Create("Reused");
  const NodeHandle second = scene.Create("Reused");
  // Both freed slots are taken again, under new generations.
  EXPECT_TRUE(first.index == parent.index || first.index == child.index);
  EXPECT_TRUE(second.index == parent.index || second.index == child.index);
  EXPECT_FALSE(scene.Alive(parent));
  EXPECT_FALSE(scene.Alive(child));
  EXPECT_EQ(scene.Get(first)->handle(), first);

  EXPECT_EQ(scene.Get(NodeHandle{}), nullptr);
  scene.Destroy(scene.root());  // never destroyed
  EXPECT_TRUE(scene.Alive(scene.root()));
  // Refusing to destroy the root must also spare what hangs below it, so a child is checked as
  // well as the root.
  EXPECT_TRUE(scene.Alive(first));
}

// A Node pointer taken early must survive a thousand further creations. Storage that moved its
// elements while growing would leave such pointers dangling.
TEST(SceneHandles, NodeAddressIsStableWhileThePoolGrows) {
  Scene scene;
  const NodeHandle first = scene.Create("First");
  const Node* address = scene.Get(first);
  for (int i = 0; i < 1000; ++i) scene.Create("Filler");
  EXPECT_EQ(scene.Get(first), address);
}

// The killer is attached first, so it updates before its victim in the same step. That makes a
// missing Victim.Update proof that a queued node is skipped at once, although it is only torn down
// later.
TEST(SceneDestroy, DeferredInsideAFrameWithNoLaterUpdateOrTimer) {
  Scene scene;
  Log log;
  Probe& killer = AddProbe(scene, log, "Killer");
  Probe& victim = AddProbe(scene, log, "Victim");  // updates after the killer
  Probe& inner = AddProbe(scene, log, "Inner", victim.node());
  const NodeHandle victimNode = victim.node();
  const NodeHandle innerNode = inner.node();
  const Ref<Probe> victimRef(&scene, victimNode);
  bool timerRan = false;
  scene.Step(0.1f);  // Start everything
  // With no delay this is due in the very next step, the one in which its owner is queued for
  // destruction. It stays unrun only because that step reaches its timers after the killer's
  // update.
  inner.After(0.0f, [&] { timerRan = true; });
  log.clear();

  bool aliveUntilFlush = false;
  bool refEmptyAtOnce = false;
  killer.onUpdate = [&] {
    // The same node is queued twice, then a descendant that already goes with it. The log below
    // must still show one OnDestroy for each.
    scene.Destroy(victimNode);
    scene.Destroy(victimNode);
    scene.Destroy(innerNode);
    // Handles and searches part ways here: the queued node still resolves by handle until the
    // flush, while a path search no longer returns anything from its subtree.
    aliveUntilFlush = scene.Alive(victimNode) && scene.Find("Victim/Inner") == NodeHandle{};
    refEmptyAtOnce = !victimRef;
  };
  bool innerReachable = false;
  // The parent's callback runs before any node of the subtree is freed, so clean-up code there can
  // still reach its children by handle.
  victim.onDestroy = [&] { innerReachable = scene.Alive(innerNode); };
  scene.Step(0.1f);

  EXPECT_TRUE(aliveUntilFlush);
  EXPECT_TRUE(refEmptyAtOnce);
  EXPECT_TRUE(innerReachable);
  EXPECT_FALSE(timerRan);
  // Parents first, each exactly once, and no Update after the Destroy.
  EXPECT_EQ(log, (Log{"Killer.Update", "Victim.OnDestroy", "Inner.OnDestroy"}));
  EXPECT_FALSE(scene.Alive(victimNode));
  EXPECT_FALSE(scene.Alive(innerNode));
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(victimRef.get(), nullptr);
}

// No step is run here, so the destroy takes effect at once. OnDestroy is therefore called on
// behaviours that never had a Start.
TEST(SceneDestroy, OnDestroyMayCreateAndDestroyNodes) {
  Scene scene;
  Log log;
  Probe& doomed = AddProbe(scene, log, "Doomed");
  Probe& other = AddProbe(scene, log, "Other");
  const NodeHandle doomedNode = doomed.node();
  const NodeHandle otherNode = other.node();
  NodeHandle late;
  doomed.onDestroy = [&] {
    // A node born inside a dying subtree goes with it, OnDestroy included.
    late = AddProbe(scene, log, "Late", doomedNode).node();
    // Asked for in the middle of another teardown, this waits its turn: the dying subtree finishes
    // first, so Late.OnDestroy comes before Other.OnDestroy.
    scene.Destroy(otherNode);
  };
  scene.Destroy(doomedNode);
  EXPECT_EQ(log, (Log{"Doomed.OnDestroy", "Late.OnDestroy", "Other.OnDestroy"}));
  EXPECT_FALSE(scene.Alive(late));
  EXPECT_FALSE(scene.Alive(otherNode));
  EXPECT_TRUE(scene.At(scene.root()).children().empty());
}

TEST(SceneDestroy, ClearKeepsTheRootAndIsDeferredInsideAFrame) {
  // Declared outside the block so that it outlives the scene and can be read after the scene's
  // destructor has run.
  Log log;
  {
    Scene scene;
    // Sitting on the root itself, this probe survives Clear, which removes only what is below the
    // root. It can therefore issue the call from its own update.
    Probe& keeper = scene.Attach<Probe>(scene.root(), log, "Root");
    AddProbe(scene, log, "A");
    Probe& b = AddProbe(scene, log, "B");
    AddProbe(scene, log, "B1", b.node());
    scene.Step(0.1f);
    log.clear();

    bool aliveAfterClear = false;
    bool cleared = false;
    keeper.onUpdate = [&] {
      if (cleared) return;
      cleared = true;
      scene.Clear();
      aliveAfterClear = scene.Alive(b.node());
    };
    scene.Step(0.1f);
    EXPECT_TRUE(aliveAfterClear);
    // A and B have no Update because they were queued before their turn came. The root has no
    // OnDestroy because it stays.
    EXPECT_EQ(log, (Log{"Root.Update", "A.OnDestroy", "B.OnDestroy", "B1.OnDestroy"}));
    EXPECT_TRUE(scene.At(scene.root()).children().empty());
    log.clear();
  }
  // The scene's end calls no OnDestroy: what behaviours use may be gone by then.
  EXPECT_TRUE(log.empty());
}

// Three steps cover the cases: behaviours added during Start, behaviours added during Update, and
// one whose node becomes active later. Starts come before all updates of a step, and updates keep
// attach order whatever the order of the starts.
TEST(SceneFrame, StartPrecedesFirstUpdateAndUpdatesRunInAttachOrder) {
  Scene scene;
  Log log;
  Probe& a = AddProbe(scene, log, "A");
  Probe& b = AddProbe(scene, log, "B");
  AddProbe(scene, log, "C");
  const NodeHandle off = scene.Create("Off");
  scene.At(off).active = false;
  Probe& hidden = AddProbe(scene, log, "Hidden", off);
  // The creator's own set-up comes before Start.
  int initialised = 0;
  a.onStart = [&] { EXPECT_EQ(initialised, 1); };
  initialised = 1;
  EXPECT_TRUE(log.empty());

  // Added while starts are still running, E joins the same step in full: it starts after C and
  // also gets its first update.
  b.onStart = [&] { AddProbe(scene, log, "E"); };  // starts in this same step
  bool madeD = false;
  a.onUpdate = [&] {
    // Added once updates have begun, D gets neither Start nor Update in this step. Both come in
    // the next one, with D.Start ahead of every update.
    if (!madeD) AddProbe(scene, log, "D");  // starts next frame
    madeD = true;
  };
  scene.Step(0.1f);
  EXPECT_EQ(log, (Log{"A.Start", "B.Start", "C.Start", "E.Start", "A.Update", "B.Update",
                      "C.Update", "E.Update"}));
  log.clear();

  scene.Step(0.1f);
  EXPECT_EQ(log, (Log{"D.Start", "A.Update", "B.Update", "C.Update", "E.Update", "D.Update"}));
  log.clear();

  // A behaviour starts in the first frame its node is active in the hierarchy.
  scene.At(off).active = true;
  scene.timeScale = 0.5f;
  scene.Step(0.1f);
  // Hidden starts last but was attached before E and D, so its update falls between C and E.
  EXPECT_EQ(log, (Log{"Hidden.Start", "A.Update", "B.Update", "C.Update", "Hidden.Update",
                      "E.Update", "D.Update"}));
  EXPECT_FLOAT_EQ(hidden.lastDt, 0.05f);
  EXPECT_FLOAT_EQ(scene.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(scene.unscaledDeltaTime(), 0.1f);
}

// A Start that shows a hidden behaviour which the start step has already gone past: it starts in
// the same step, so no behaviour in the active hierarchy is left unstarted after it.
TEST(SceneFrame, BehaviourShownByALaterStartStartsInTheSameStep) {
  Scene scene;
  Log log;
  const NodeHandle off = scene.Create("Off");
  scene.At(off).active = false;
  AddProbe(scene, log, "Hidden", off);
  // Shower is attached after Hidden, so the start pass has already skipped Hidden when this runs
  // and has to come back for it. Updates still follow attach order, with Hidden first.
  AddProbe(scene, log, "Shower").onStart = [&] { scene.SetActive(off, true); };
  scene.Step(0.1f);
  EXPECT_EQ(log, (Log{"Shower.Start", "Hidden.Start", "Hidden.Update", "Shower.Update"}));
}

// Both timers ask for one second but count on different clocks. Two steps of 0.6 take the unscaled
// clock to 1.2, past its due time, while the scaled clock stays at 0.
TEST(SceneTimers, ScaledTimersWaitWhileTimeScaleIsZero) {
  Scene scene;
  Log log;
  Probe& probe = AddProbe(scene, log, "P");
  std::vector<std::string> fired;
  probe.After(1.0f, [&] { fired.push_back("scaled"); });
  probe.After(
      1.0f, [&] { fired.push_back("unscaled"); }, TimeKind::Unscaled);
  scene.timeScale = 0.0f;
  scene.Step(0.6f);
  EXPECT_TRUE(fired.empty());
  scene.Step(0.6f);
  EXPECT_EQ(fired, (std::vector<std::string>{"unscaled"}));
  EXPECT_EQ(scene.time(), 0.0);
  EXPECT_NEAR(scene.unscaledTime(), 1.2, 1e-6);
  EXPECT_EQ(probe.lastDt, 0.0f);
  scene.timeScale = 1.0f;
  // Scaled time goes from 0 to exactly 1.0, the moment the timer is due, so the due check has to
  // include equality.
  scene.Step(1.0f);
  EXPECT_EQ(fired, (std::vector<std::string>{"unscaled", "scaled"}));
}

// The result is in real seconds whatever clock a timer uses, and is empty when no timer can fall
// due at the current time scale.
TEST(SceneTimers, SecondsToTheNextTimerInUnscaledTime) {
  Scene scene;
  Log log;
  Probe& probe = AddProbe(scene, log, "P");
  EXPECT_FALSE(scene.SecondsToNextTimer());
  probe.After(3.0f, [] {});
  const TimerId soon = probe.After(1.0f, [] {});
  probe.After(
      2.0f, [] {}, TimeKind::Unscaled);
  // After 0.25 seconds the three timers have 2.75, 0.75 and 1.75 left.
  scene.Step(0.25f);
  ASSERT_TRUE(scene.SecondsToNextTimer());
  EXPECT_NEAR(*scene.SecondsToNextTimer(), 0.75, 1e-6);
  // Scaled time running at half speed: the scaled timers are twice as far in real seconds.
  probe.CancelTimer(soon);
  // The remaining scaled timer has 2.75 left, which takes 5.5 real seconds at half speed, so the
  // unscaled one at 1.75 comes first.
  scene.timeScale = 0.5f;
  EXPECT_NEAR(*scene.SecondsToNextTimer(), 1.75, 1e-6);  // the unscaled one, now the soonest
  // Standing still, scaled timers never fall due.
  scene.timeScale = 0.0f;
  scene.Step(1.0f);
  EXPECT_NEAR(*scene.SecondsToNextTimer(), 0.75, 1e-6);
  scene.Step(1.0f);  // the unscaled one ran
  EXPECT_FALSE(scene.SecondsToNextTimer());
  scene.timeScale = 1.0f;
  // Scaled time stood at 0.25 through both frozen steps, so the three-second timer still has 2.75
  // to go.
  EXPECT_NEAR(*scene.SecondsToNextTimer(), 2.75, 1e-6);
}

TEST(SceneTimers, DueOrderCancellationAndZeroDelayFromACallback) {
  Scene scene;
  Log log;
  Probe& probe = AddProbe(scene, log, "P");
  std::vector<std::string> fired;
  TimerId cancelledByCallback = 0;
  probe.After(0.5f, [&] { fired.push_back("late"); });
  probe.After(0.2f, [&] {
    fired.push_back("early");
    // The id is captured by reference because it is assigned only after this callback is made. Its
    // timer, due at 0.3, is also overdue in this step, so cancelling must work on timers already
    // due.
    probe.CancelTimer(cancelledByCallback);
  });
  cancelledByCallback = probe.After(0.3f, [&] { fired.push_back("cancelled"); });
  const TimerId cancelled = probe.After(0.1f, [&] { fired.push_back("never"); });
  probe.CancelTimer(cancelled);
  // Re-arms itself with no delay: once per frame, never in a loop within one frame.
  std::function<void()> rearm = [&] {
    fired.push_back("rearm");
    // The new timer is due at the current time, so a pass that also picked up timers added during
    // it would never end. The callback refers to rearm itself, which must outlive every step that
    // can fire it.
    probe.After(0.0f, rearm);
  };
  probe.After(0.0f, rearm);
  scene.Step(1.0f);
  // The most overdue first.
  EXPECT_EQ(fired, (std::vector<std::string>{"rearm", "early", "late"}));
  // Even a step of no length runs a timer with no delay, once. Two such steps add two entries to
  // the three already there.
  scene.Step(0.0f);
  scene.Step(0.0f);
  EXPECT_EQ(fired.size(), 5u);
  EXPECT_EQ(fired.back(), "rearm");
}

// One owner is destroyed before the step and the other during the step in which its timer falls
// due. The second step would expose a timer that was merely postponed, and it also repeats the
// Destroy on a handle that is already dead.
TEST(SceneTimers, DestroyedOwnersTimersNeverRun) {
  Scene scene;
  Log log;
  Probe& now = AddProbe(scene, log, "Now");
  Probe& inFrame = AddProbe(scene, log, "InFrame");
  Probe& killer = AddProbe(scene, log, "Killer");
  const NodeHandle inFrameNode = inFrame.node();
  int runs = 0;
  now.After(0.1f, [&] { ++runs; });
  inFrame.After(0.1f, [&] { ++runs; });
  killer.onUpdate = [&] { scene.Destroy(inFrameNode); };
  scene.Destroy(now.node());
  scene.Step(1.0f);
  scene.Step(1.0f);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(scene.Alive(inFrameNode));
}

TEST(SceneRef, TypedReferenceFollowsTheNode) {
  Scene scene;
  Log log;
  Probe& probe = AddProbe(scene, log, "P");
  const Ref<Probe> ref(&scene, probe.node());
  EXPECT_EQ(ref.get(), &probe);
  EXPECT_EQ(&ref->self(), scene.Get(probe.node()));
  // A live node without a Probe gives an empty reference, so a reference tests for the behaviour
  // and not just for the node.
  EXPECT_FALSE(Ref<Probe>(&scene, scene.Create("Plain")));
  scene.Destroy(probe.node());
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.BehaviourOf<Probe>(ref.node()), nullptr);
}

TEST(SceneRef, EmptyAsSoonAsTheDestroyIsQueued) {
  // Inside a frame: the node itself destroyed, its parent, or the whole scene cleared. The node's
  // handle still resolves until the end of the frame; a reference to its behaviour does not.
  enum class Queued { Node, Parent, Clear };
  // Each row gives what should still read after the call: destroying the child spares its parent,
  // destroying the parent spares only the unrelated node, and Clear spares neither.
  const struct {
    Queued queued;
    bool parentRefReads, otherRefReads;
  } cases[] = {
      {Queued::Node, true, true}, {Queued::Parent, false, true}, {Queued::Clear, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.queued));
    Scene scene;
    Log log;
    Probe& killer = scene.Attach<Probe>(scene.root(), log, "Root");  // outlives Clear()
    Probe& parent = AddProbe(scene, log, "Parent");
    Probe& child = AddProbe(scene, log, "Child", parent.node());
    Probe& other = AddProbe(scene, log, "Other");
    const NodeHandle childNode = child.node();
    const Ref<Probe> parentRef(&scene, parent.node());
    const Ref<Probe> childRef(&scene, childNode);
    const Ref<Probe> otherRef(&scene, other.node());
    scene.Step(0.1f);

    bool queued = false;
    // Flags with one expected outcome start at the opposite value, so the checks fail if the
    // callback that sets them never runs.
    bool childRefReads = true, parentRefReads = false, otherRefReads = false;
    bool handleResolves = false, bornUnderItReads = true, readsInOwnOnDestroy = true;
    bool aliveInOwnOnDestroy = false;
    killer.onUpdate = [&] {
      if (queued) return;
      queued = true;
      if (c.queued == Queued::Node) scene.Destroy(childNode);
      if (c.queued == Queued::Parent) scene.Destroy(parent.node());
      if (c.queued == Queued::Clear) scene.Clear();
      childRefReads = childRef.get() != nullptr || static_cast<bool>(childRef);
      parentRefReads = static_cast<bool>(parentRef);
      otherRefReads = static_cast<bool>(otherRef);
      handleResolves = scene.Alive(childNode) && scene.BehaviourOf<Probe>(childNode) == &child;
      // A node created under a queued one counts as queued from birth, so a reference to it is
      // empty although it was made after the Destroy.
      const NodeHandle born = AddProbe(scene, log, "Born", childNode).node();
      bornUnderItReads = static_cast<bool>(Ref<Probe>(&scene, born));
    };
    child.onDestroy = [&] {
      // Inside its own OnDestroy a behaviour finds its node by handle but not through a reference,
      // so clean-up code cannot rely on a Ref to itself.
      readsInOwnOnDestroy = static_cast<bool>(childRef);
      aliveInOwnOnDestroy = scene.Alive(childNode);
    };
    scene.Step(0.1f);

    EXPECT_FALSE(childRefReads);
    EXPECT_EQ(parentRefReads, c.parentRefReads);
    EXPECT_EQ(otherRefReads, c.otherRefReads);
    EXPECT_TRUE(handleResolves);
    EXPECT_FALSE(bornUnderItReads);
    EXPECT_FALSE(readsInOwnOnDestroy);
    EXPECT_TRUE(aliveInOwnOnDestroy);
    EXPECT_FALSE(scene.Alive(childNode));
    // The flush changes no answer: references that went empty stay empty, and those to surviving
    // nodes still read.
    EXPECT_EQ(static_cast<bool>(parentRef), c.parentRefReads);
  }
}

}  // namespace
}  // namespace quorvel
