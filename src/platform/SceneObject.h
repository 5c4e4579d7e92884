#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {

class Renderer;
template <typename T>
class ObjectRef;

// One object of a scene tree: a transform, an active flag, a draw order and the per-frame
// hooks. A parent owns its children; destroying an object destroys its subtree.
class SceneObject {
public:
    explicit SceneObject(std::string objectName = "Object");
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;

    // Once, when the object joins a tree (CreateChild, AddChild).
    virtual void Awake() {}
    // Once, before the first Update of the object.
    virtual void Start() {}
    // Every frame while the object is active in the hierarchy.
    virtual void Update();
    // The game time at which Update next does something at a time of its own (an animation
    // event, a deferred save), rather than when a routine, a tween or input sets it off; the
    // current time when it acts on the next frame whatever the clock says; infinity when
    // nothing is due. A fast-forward frame ends before it. Asked only of objects that
    // reportsTimedUpdates().
    virtual double NextTimedUpdate() const;
    // When the object becomes active or inactive in the hierarchy.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, when the object is destroyed (Destroy at the end of the frame, DestroyImmediate,
    // an unloaded scene).
    virtual void OnDestroy() {}
    // When an object pool hands the object out, and when it takes it back.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    // Draws the object itself; children are drawn on their own in sorting order.
    virtual void Render(Renderer&) const {}

    // Hierarchy.
    template <typename T, typename... Args>
    T* CreateChild(Args&&... args) {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    SceneObject* AddChild(std::unique_ptr<SceneObject> child);
    // Moves the object under another parent (nullptr is not allowed: use a scene root).
    void SetParent(SceneObject* newParent, bool worldPositionStays = false);
    SceneObject* parent() const { return parentObject; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return childObjects; }
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    // The first descendant with this name, depth first.
    SceneObject* FindChild(std::string_view childName) const;

    // Transform: local values relative to the parent; rotation in degrees about z.
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Vector3 lossyScale() const;
    float rotation() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    // A point of this object's space in its parent's space (the world's, without a parent).
    Vector3 TransformPointToParent(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    // Activity: an object updates and draws only while it and all its ancestors are active.
    void SetActive(bool active);
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const;

    // Draw order: by layer, then order, then tree order.
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Hit-testing: a raycast target is hit inside a box of hitSize (scaled, centred on its
    // position).
    bool raycastTarget = false;
    Vector2 hitSize;
    bool HitTest(Vector2 worldPoint) const;
    // The world rectangle of the hit box (its scaled size around its position; rotation is
    // not followed).
    Rect HitBounds() const;

    // The object's descendants draw only inside its hit box (a scroll view's viewport), and
    // inside those of their other clipping ancestors.
    bool clipsChildren = false;

    // Routines owned by this object (see Routine.h).
    RoutineHandle StartRoutine(Routine routine, std::string routineName = {});
    void StopRoutine(std::string_view routineName);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Identity for ObjectRef: the slot stays for the life of the object; the generation
    // changes when the object is destroyed or returned to its pool.
    std::uint32_t slot() const { return objectSlot; }
    inline std::uint32_t generation() const;
    void Invalidate();

    bool started() const { return hasStarted; }
    // The object or an ancestor only shows things (an effect that flies, floats or fades):
    // the routines it owns and the tweens of its line change nothing the rest of the game
    // reads, so a fast-forward frame need not end at their waits or tween ends (see App).
    bool onlyDraws() const;
    // The object's Update acts at times of its own, told by NextTimedUpdate.
    bool reportsTimedUpdates() const { return timedUpdates; }
    // The object's Update has been seen to be the empty one of SceneObject: the App need not
    // call it again.
    bool updatesNothing() const { return emptyUpdate; }
    // Grows whenever an object joins or leaves a tree, moves in it, changes its activity or is
    // deleted:
    // what was collected from the trees still holds while it stays the same.
    static inline std::uint64_t treeVersion();
    bool isBeingDestroyed() const { return destroyPending; }

    // Engine bookkeeping, called by the App and the scene loader.
    void RunStartIfNeeded();
    void MarkDestroyPending() { destroyPending = true; }
    void NotifyDestroyed();
    // This object and all its descendants, depth first (only those active by themselves).
    std::vector<const SceneObject*> Subtree() const;
    std::vector<const SceneObject*> ActiveSubtree() const;
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void CollectActive(std::vector<SceneObject*>& out);
    // The active objects that the App still has to update (not started yet, or with an Update
    // of their own), in tree order. Parts of the tree without any are not walked.
    void CollectUpdating(std::vector<SceneObject*>& out);

    // The routines started by this object and not finished, newest last (kept by the routine
    // runner), and how many such routines this object and its descendants own in all.
    RoutineState* firstOwnedRoutine = nullptr;
    RoutineState* lastOwnedRoutine = nullptr;
    std::uint32_t routinesInSubtree() const { return subtreeRoutines; }
    // Adds to the routine count of this object and its ancestors (the routine runner).
    void CountRoutines(int delta);

protected:
    // Whether NextTimedUpdate is to be asked. An object that turns it on or off while in a
    // tree counts as a change of the trees, so that the App collects it afresh.
    void SetReportsTimedUpdates(bool reports);
    // Marks the object as one that only shows things (see onlyDraws), before it starts any
    // routine or tween.
    void SetOnlyDraws() { drawsOnly = true; }

private:
    void SetActiveInHierarchyChanged(bool nowActive);
    void CallActivityHooks(bool nowActive);
    // This object and its descendants (only those active by themselves, when asked).
    void CollectSubtree(std::vector<const SceneObject*>& out, bool selfActiveOnly) const;
    // Whether the App has to update the object, kept in the updating counts of its line.
    bool HasToUpdate() const { return !hasStarted || !emptyUpdate; }
    void RefreshUpdating();
    // Adds to (or takes from) the updating count of this object and of its ancestors as far as
    // it reaches.
    void AddUpdating(std::uint32_t count, bool add);
    // Adds a subtree's counts to this object and its ancestors (negated: takes them away).
    void AddCounts(const SceneObject& subtree, int sign);

    SceneObject* parentObject = nullptr;
    std::vector<std::unique_ptr<SceneObject>> childObjects;
    std::uint32_t objectSlot = 0;
    bool selfActive = true;
    bool hasStarted = false;
    bool emptyUpdate = false;
    bool timedUpdates = false;
    bool drawsOnly = false;
    bool destroyPending = false;
    bool destroyNotified = false;
    // Counted in subtreeUpdating: not started, or an Update of its own.
    bool countedUpdating = true;
    // Of this object and its descendants: how many the App has to update (leaving out those
    // under a descendant that is inactive by itself), how many routines they own. The frame's
    // walk and a subtree's routine stop leave out parts with none.
    std::uint32_t subtreeUpdating = 1;
    std::uint32_t subtreeRoutines = 0;
};

// A reference to a scene object that knows when the object is gone: destroyed, or despawned
// to its pool and perhaps reused for something else.
template <typename T = SceneObject>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const T* object)  // NOLINT(google-explicit-constructor)
        : slot(object ? object->slot() : 0), generation(object ? object->generation() : 0) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// The registry behind ObjectRef: the hot path of every reference, so it is read inline.
namespace object_registry {
struct Slot {
    SceneObject* object = nullptr;
    std::uint32_t generation = 1;
};
// By slot; slot 0 stands for "no object". Constant-initialised, so it is there before any
// object and after the last one.
inline constinit std::vector<Slot> slots;

inline SceneObject* Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= slots.size()) {
        return nullptr;
    }
    const Slot& entry = slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}
}  // namespace object_registry

namespace scene_detail {
// The version of the trees (see SceneObject::treeVersion), asked for several times a frame.
inline constinit std::uint64_t treeChanges = 0;
}  // namespace scene_detail

std::uint64_t SceneObject::treeVersion() {
    return scene_detail::treeChanges;
}

std::uint32_t SceneObject::generation() const {
    return object_registry::slots[objectSlot].generation;
}

template <typename T>
T* ObjectRef<T>::Get() const {
    if (slot == 0) {
        return nullptr;
    }
    return static_cast<T*>(object_registry::Resolve(slot, generation));
}

// Destroys an object and its subtree at the end of the current frame; the subtree stops
// updating and its routines stop at once.
void Destroy(SceneObject* object);
// Destroys an object and its subtree now. Not for an object whose Update is on the stack.
// Called during another teardown (from OnDestroy or OnDisable, or from a routine resumed by a
// stop), the subtree is notified at once but freed when that teardown is over, since the
// object may still be in use further up the stack.
void DestroyImmediate(SceneObject* object);
// Destroys what Destroy marked (the App calls this at the end of each frame).
void FlushDestroyed();

}  // namespace platform
