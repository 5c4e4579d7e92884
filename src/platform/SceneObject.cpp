#include "platform/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/Log.h"

namespace platform {
namespace object_registry {
namespace {

// Constant-initialised like the slots, for objects that go after the other statics.
constinit std::vector<std::uint32_t> freeSlots;

std::vector<ObjectRef<>>& PendingDestroy() {
    static std::vector<ObjectRef<>> pending;
    return pending;
}

std::uint32_t Allocate(SceneObject* object) {
    if (slots.empty()) {
        slots.emplace_back();  // slot 0: no object
    }
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].object = object;
    return slot;
}

void Release(std::uint32_t slot) {
    slots[slot].object = nullptr;
    ++slots[slot].generation;
    freeSlots.push_back(slot);
}

void Bump(std::uint32_t slot) {
    ++slots[slot].generation;
}

}  // namespace
}  // namespace object_registry

namespace {

using scene_detail::treeChanges;

// Stopping an object's routines resumes the routines that await them, and hooks run user
// code, so any teardown can reach DestroyImmediate of an object that is still in use further
// up the stack (the object itself, an ancestor, a descendant). While a teardown runs, such
// objects are notified at once but freed only when the outermost teardown is over.
int teardownDepth = 0;

std::vector<ObjectRef<>>& DeferredDeletions() {
    static std::vector<ObjectRef<>> deferred;
    return deferred;
}

// Stops the routines of the object and its descendants (those active by themselves, when
// asked) in one sweep.
void StopSubtreeRoutines(const SceneObject& top, bool selfActiveOnly) {
    if (top.routinesInSubtree() == 0) {
        return;
    }
    RoutineRunner::Get().StopSubtree(top, selfActiveOnly);
}

// The children of an object as they stand, by reference, for hooks that may move or destroy
// them; on the stack for up to kInlineChildren of them.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const SceneObject& parent) {
        const auto& children = parent.children();
        count = children.size();
        refs = inlineRefs.data();
        if (count > inlineRefs.size()) {
            heapRefs.resize(count);
            refs = heapRefs.data();
        }
        for (std::size_t i = 0; i < count; ++i) {
            refs[i] = children[i].get();
        }
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    const ObjectRef<>* begin() const { return refs; }
    const ObjectRef<>* end() const { return refs + count; }

private:
    static constexpr std::size_t kInlineChildren = 32;
    std::array<ObjectRef<>, kInlineChildren> inlineRefs;
    std::vector<ObjectRef<>> heapRefs;
    ObjectRef<>* refs = nullptr;
    std::size_t count = 0;
};

void DeleteFromParent(SceneObject* object) {
    if (SceneObject* owner = object->parent()) {
        owner->DetachChild(object);  // the returned owner pointer deletes the subtree here
    }
}

class TeardownScope {
public:
    TeardownScope() { ++teardownDepth; }
    ~TeardownScope() {
        if (teardownDepth > 1) {
            --teardownDepth;
            return;
        }
        // Still counted as a teardown while the deferred objects go, so that what their
        // destruction sets off is deferred in turn and picked up by this loop.
        auto& deferred = DeferredDeletions();
        while (!deferred.empty()) {
            auto batch = std::move(deferred);
            deferred.clear();
            for (const auto& ref : batch) {
                if (SceneObject* object = ref.Get()) {
                    DeleteFromParent(object);
                }
            }
        }
        --teardownDepth;
    }
    TeardownScope(const TeardownScope&) = delete;
    TeardownScope& operator=(const TeardownScope&) = delete;
};

}  // namespace

SceneObject::SceneObject(std::string objectName)
    : name(std::move(objectName)), objectSlot(object_registry::Allocate(this)) {}

SceneObject::~SceneObject() {
    ++treeChanges;
    const TeardownScope scope;
    // An object deleted outright was never notified: its subtree's routines stop here, all in
    // one sweep, before any part of it is gone.
    StopSubtreeRoutines(*this, false);
    // Out of the member first: what the children's teardown sets off may look at this object's
    // children, and must not find a vector that is being cleared.
    auto children = std::move(childObjects);
    childObjects.clear();
    for (auto& child : children) {
        child->parentObject = nullptr;
        child.reset();
    }
    RoutineRunner::Get().StopAllOwnedBy(this);
    // A routine that was running when it was stopped ends at its next wait, after this object.
    RoutineRunner::Get().ForgetOwner(this);
    object_registry::Release(objectSlot);
}

void SceneObject::Invalidate() {
    object_registry::Bump(objectSlot);
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject* added = child.get();
    ++treeChanges;
    added->parentObject = this;
    childObjects.push_back(std::move(child));
    AddCounts(*added, 1);
    added->Awake();
    return added;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto found = std::find_if(childObjects.begin(), childObjects.end(),
                              [&](const auto& owned) { return owned.get() == child; });
    if (found == childObjects.end()) {
        return nullptr;
    }
    ++treeChanges;
    std::unique_ptr<SceneObject> detached = std::move(*found);
    childObjects.erase(found);
    detached->parentObject = nullptr;
    AddCounts(*detached, -1);
    return detached;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (!newParent || newParent == parentObject || !parentObject) {
        if (!newParent || !parentObject) {
            Log::Error("SetParent on {}: an object moves only from one parent to another", name);
        }
        return;
    }
    for (const SceneObject* ancestor = newParent; ancestor; ancestor = ancestor->parentObject) {
        if (ancestor == this) {
            Log::Error("SetParent on {}: an object cannot move under its own subtree", name);
            return;
        }
    }
    const bool wasActive = activeInHierarchy();
    const Vector3 worldPosition = position();
    const Vector3 worldScale = lossyScale();
    const float worldRotation = rotation();
    std::unique_ptr<SceneObject> self = parentObject->DetachChild(this);
    if (!self) {
        Log::Error("SetParent on {}: its parent does not hold it", name);
        return;
    }
    ++treeChanges;
    parentObject = newParent;
    newParent->childObjects.push_back(std::move(self));
    newParent->AddCounts(*this, 1);
    if (worldPositionStays) {
        const Vector3 parentScale = newParent->lossyScale();
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
        localRotation = worldRotation - newParent->rotation();
        SetPosition(worldPosition);
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        SetActiveInHierarchyChanged(nowActive);
    }
}

int SceneObject::GetSiblingIndex() const {
    if (!parentObject) {
        return 0;
    }
    const auto& siblings = parentObject->childObjects;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void SceneObject::SetAsLastSibling() {
    if (!parentObject) {
        return;
    }
    ++treeChanges;
    auto& siblings = parentObject->childObjects;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [&](const auto& owned) { return owned.get() == this; });
    std::rotate(found, found + 1, siblings.end());
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& child : childObjects) {
        if (child->name == childName) {
            return child.get();
        }
        if (SceneObject* found = child->FindChild(childName)) {
            return found;
        }
    }
    return nullptr;
}

namespace {

Vector3 Rotate(Vector3 point, float degrees) {
    if (degrees == 0) {
        return point;
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {point.x * c - point.y * s, point.x * s + point.y * c, point.z};
}

}  // namespace

Vector3 SceneObject::TransformPointToParent(Vector3 localPoint) const {
    Vector3 scaled{localPoint.x * localScale.x, localPoint.y * localScale.y,
                   localPoint.z * localScale.z};
    return Rotate(scaled, localRotation) + localPosition;
}

Vector3 SceneObject::TransformPoint(Vector3 localPoint) const {
    Vector3 inParent = TransformPointToParent(localPoint);
    return parentObject ? parentObject->TransformPoint(inParent) : inParent;
}

Vector3 SceneObject::InverseTransformPoint(Vector3 worldPoint) const {
    Vector3 inParent = parentObject ? parentObject->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 unrotated = Rotate(inParent - localPosition, -localRotation);
    return {localScale.x != 0 ? unrotated.x / localScale.x : 0,
            localScale.y != 0 ? unrotated.y / localScale.y : 0,
            localScale.z != 0 ? unrotated.z / localScale.z : 0};
}

Vector3 SceneObject::position() const {
    return parentObject ? parentObject->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetPosition(Vector3 worldPosition) {
    localPosition =
        parentObject ? parentObject->InverseTransformPoint(worldPosition) : worldPosition;
}

Vector3 SceneObject::lossyScale() const {
    Vector3 scale = localScale;
    for (const SceneObject* ancestor = parentObject; ancestor; ancestor = ancestor->parentObject) {
        scale = {scale.x * ancestor->localScale.x, scale.y * ancestor->localScale.y,
                 scale.z * ancestor->localScale.z};
    }
    return scale;
}

float SceneObject::rotation() const {
    float total = localRotation;
    for (const SceneObject* ancestor = parentObject; ancestor; ancestor = ancestor->parentObject) {
        total += ancestor->localRotation;
    }
    return total;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parentObject) {
        if (!object->selfActive || object->destroyPending) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (selfActive == active) {
        return;
    }
    ++treeChanges;
    const bool wasActive = activeInHierarchy();
    selfActive = active;
    if (parentObject && subtreeUpdating > 0) {
        parentObject->AddUpdating(subtreeUpdating, active);
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        SetActiveInHierarchyChanged(nowActive);
    }
}

std::vector<const SceneObject*> SceneObject::Subtree() const {
    std::vector<const SceneObject*> objects;
    CollectSubtree(objects, false);
    return objects;
}

std::vector<const SceneObject*> SceneObject::ActiveSubtree() const {
    std::vector<const SceneObject*> objects;
    CollectSubtree(objects, true);
    return objects;
}

void SceneObject::CollectSubtree(std::vector<const SceneObject*>& out, bool selfActiveOnly) const {
    out.push_back(this);
    for (const auto& child : childObjects) {
        if (!selfActiveOnly || child->selfActive) {
            child->CollectSubtree(out, selfActiveOnly);
        }
    }
}

void SceneObject::SetActiveInHierarchyChanged(bool nowActive) {
    const TeardownScope scope;
    if (!nowActive) {
        // The routines of the whole part that goes inactive stop before any hook runs, and in
        // one sweep, so that none of them is resumed by the stop of another.
        StopSubtreeRoutines(*this, true);
    }
    CallActivityHooks(nowActive);
}

void SceneObject::CallActivityHooks(bool nowActive) {
    if (nowActive) {
        OnEnable();
    } else {
        RoutineRunner::Get().StopAllOwnedBy(this);
        OnDisable();
    }
    // A hook may move or destroy children: those still here are told, each once.
    for (const auto& ref : ChildSnapshot(*this)) {
        SceneObject* child = ref.Get();
        if (child && child->parentObject == this && child->selfActive) {
            child->CallActivityHooks(nowActive);
        }
    }
}

bool SceneObject::HitTest(Vector2 worldPoint) const {
    return raycastTarget && HitBounds().Contains(worldPoint);
}

Rect SceneObject::HitBounds() const {
    const Vector3 center = position();
    const Vector3 scale = lossyScale();
    const float width = hitSize.x * std::abs(scale.x);
    const float height = hitSize.y * std::abs(scale.y);
    return Rect{center.x - width / 2, center.y - height / 2, width, height};
}

RoutineHandle SceneObject::StartRoutine(Routine routine, std::string routineName) {
    return RoutineRunner::Get().Start(std::move(routine), this, std::move(routineName));
}

void SceneObject::StopRoutine(std::string_view routineName) {
    RoutineRunner::Get().StopNamed(this, routineName);
}

void SceneObject::StopRoutine(const RoutineHandle& routine) {
    auto state = routine.State().lock();
    if (state && state->owner == this) {
        RoutineRunner::Get().Stop(state);
    }
}

void SceneObject::StopAllRoutines() {
    RoutineRunner::Get().StopAllOwnedBy(this);
}

void SceneObject::Update() {
    if (!emptyUpdate) {
        emptyUpdate = true;
        RefreshUpdating();
    }
}

double SceneObject::NextTimedUpdate() const {
    return std::numeric_limits<double>::infinity();
}

void SceneObject::SetReportsTimedUpdates(bool reports) {
    if (reports != timedUpdates) {
        timedUpdates = reports;
        ++treeChanges;
    }
}

bool SceneObject::onlyDraws() const {
    for (const SceneObject* object = this; object; object = object->parentObject) {
        if (object->drawsOnly) {
            return true;
        }
    }
    return false;
}

void SceneObject::RunStartIfNeeded() {
    if (!hasStarted) {
        hasStarted = true;
        Start();
        RefreshUpdating();
    }
}

void SceneObject::RefreshUpdating() {
    const bool updating = HasToUpdate();
    if (updating == countedUpdating) {
        return;
    }
    countedUpdating = updating;
    AddUpdating(1, updating);
}

void SceneObject::AddUpdating(std::uint32_t count, bool add) {
    // Up to the first object that is inactive by itself: what lies below it does not count
    // further up.
    for (SceneObject* object = this;; object = object->parentObject) {
        object->subtreeUpdating += add ? count : 0u - count;
        if (!object->selfActive || !object->parentObject) {
            return;
        }
    }
}

void SceneObject::AddCounts(const SceneObject& subtree, int sign) {
    if (subtree.selfActive && subtree.subtreeUpdating > 0) {
        AddUpdating(subtree.subtreeUpdating, sign > 0);
    }
    const std::uint32_t routines = subtree.subtreeRoutines;
    if (routines == 0) {
        return;
    }
    for (SceneObject* object = this; object; object = object->parentObject) {
        object->subtreeRoutines += sign > 0 ? routines : 0u - routines;
    }
}

void SceneObject::CountRoutines(int delta) {
    for (SceneObject* object = this; object; object = object->parentObject) {
        object->subtreeRoutines += static_cast<std::uint32_t>(delta);
    }
}

void SceneObject::NotifyDestroyed() {
    if (destroyNotified) {
        return;
    }
    const TeardownScope scope;
    destroyNotified = true;
    destroyPending = true;
    ++treeChanges;
    StopSubtreeRoutines(*this, false);
    OnDestroy();
    // A hook may move or destroy children while they are notified: every child still here is
    // notified once, whatever happened to its siblings.
    for (bool notifiedOne = true; notifiedOne;) {
        notifiedOne = false;
        for (const auto& ref : ChildSnapshot(*this)) {
            SceneObject* child = ref.Get();
            if (child && child->parentObject == this && !child->destroyNotified) {
                child->NotifyDestroyed();
                notifiedOne = true;
            }
        }
    }
}

void SceneObject::CollectActive(std::vector<SceneObject*>& out) {
    if (!selfActive || destroyPending) {
        return;
    }
    out.push_back(this);
    for (const auto& child : childObjects) {
        child->CollectActive(out);
    }
}

void SceneObject::CollectUpdating(std::vector<SceneObject*>& out) {
    if (!selfActive || destroyPending || subtreeUpdating == 0) {
        return;
    }
    if (countedUpdating) {
        out.push_back(this);
    }
    // The children are gone through only as far as the last one with something to update.
    std::uint32_t below = subtreeUpdating - (countedUpdating ? 1 : 0);
    for (std::size_t i = 0; below > 0 && i < childObjects.size(); ++i) {
        SceneObject& child = *childObjects[i];
        below -= std::min(below, child.selfActive ? child.subtreeUpdating : 0u);
        child.CollectUpdating(out);
    }
}

void Destroy(SceneObject* object) {
    if (!object || object->isBeingDestroyed()) {
        return;
    }
    const TeardownScope scope;
    // Marked first, so that the routines resumed by the stop already see it going. The whole
    // subtree is inactive from now on, so its routines stop with the object's.
    object->MarkDestroyPending();
    // Going counts as a change of the trees: the App's list of active objects is checked again.
    ++treeChanges;
    object_registry::PendingDestroy().emplace_back(object);
    StopSubtreeRoutines(*object, false);
}

void DestroyImmediate(SceneObject* object) {
    if (!object) {
        return;
    }
    const ObjectRef<> ref(object);
    const TeardownScope scope;
    object->NotifyDestroyed();
    if (!ref) {
        return;
    }
    if (teardownDepth > 1) {
        DeferredDeletions().push_back(ref);
        return;
    }
    DeleteFromParent(object);
}

void FlushDestroyed() {
    auto& pending = object_registry::PendingDestroy();
    while (!pending.empty()) {
        auto batch = std::move(pending);
        pending.clear();
        for (const auto& ref : batch) {
            if (SceneObject* object = ref.Get()) {
                DestroyImmediate(object);
            }
        }
    }
}

}  // namespace platform
