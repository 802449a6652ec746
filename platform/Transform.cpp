/*
 * Computes placement through the parent chain, edits the hierarchy and lays out rect transforms.
 * World setters convert into the parent's space and write local values, from which world values
 * are derived again on demand. Two kinds of change tracking share one counter: local and world
 * stamps are found by comparing values when asked, tree stamps are pushed up to the ancestors at
 * the write. Const queries update stamps and the kept matrix, so they are not plain reads.
 */
#include "platform/Transform.h"

#include "platform/Reflect.h"
#include "platform/World.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// One counter for all transforms: a later change has a larger stamp, which lets WorldStamp take a
// maximum. The first stamp is 1, leaving 0 free.
std::uint64_t lastStamp = 0;
std::uint64_t NewStamp() {
    return ++lastStamp;
}
} // namespace

Transform::Transform() : localStamp(NewStamp()), treeStamp(NewStamp()) {}

// Links, the list slot, the seen values and the kept matrix start at their defaults rather than
// being copied.
Transform::Transform(const Transform& o)
    : Component(o), localPos(o.localPos), localRot(o.localRot), localScl(o.localScl), localStamp(NewStamp()),
      treeStamp(NewStamp()) {}

namespace {
Transform::ToldList& TheTold() {
    static auto* t = new Transform::ToldList; // never destroyed: transforms may outlive static destruction
    return *t;
}
} // namespace

// The whole chain gets the same stamp, but only this transform goes on the list.
void Transform::TellTree() {
    std::uint64_t s = NewStamp();
    for (Transform* t = this; t; t = t->parentPtr) t->treeStamp = s;
    TheTold().Note(this, toldSlot);
}

Transform::Told Transform::TakeTold(const void* taker) {
    return TheTold().Take(taker);
}

// Without this the list would hand a dangling pointer to its next taker.
Transform::~Transform() {
    TheTold().Forget(toldSlot);
}

namespace {
template <class T> bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Sets `changed` but never clears it, so several calls can share one flag.
template <class T> void Take(T& kept, const T& now, bool& changed) {
    if (SameBytes(kept, now)) return;
    kept = now;
    changed = true;
}
} // namespace

std::uint64_t Transform::LocalStamp() const {
    // Bytewise, so that a sign of zero or a NaN that changed counts as a change.
    bool changed = false;
    // Every value is compared even after a difference is found, so that one look records them all
    // and the next does not report the same change again.
    Take(seen.position, localPos, changed);
    Take(seen.rotation, localRot, changed);
    Take(seen.scale, localScl, changed);
    Take(seen.parent, static_cast<const Transform*>(parentPtr), changed);
    // Both RectTransform constructors set this flag, which is what makes the cast valid.
    if (isRect) {
        auto* rt = static_cast<const RectTransform*>(this);
        Take(seen.rect[0], rt->anchorMin.Value(), changed);
        Take(seen.rect[1], rt->anchorMax.Value(), changed);
        Take(seen.rect[2], rt->pivot.Value(), changed);
        Take(seen.rect[3], rt->sizeDelta.Value(), changed);
        Take(seen.rect[4], rt->anchoredPosition.Value(), changed);
    }
    if (changed) localStamp = NewStamp();
    return localStamp;
}

// With an own stamp of 7 and a parent's of 12 the result is 12. Moving below a parent with stamp 3
// still changes it, because the new parent gives this transform a fresh, larger local stamp.
std::uint64_t Transform::WorldStamp() const {
    std::uint64_t s = LocalStamp();
    for (const Transform* t = parentPtr; t; t = t->parentPtr) s = std::max(s, t->LocalStamp());
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    std::uint64_t stamp = WorldStamp();
    // Stamps are never 0, so the first call always computes. A resized parent rectangle also gets
    // here, as its fields count in the parent's local stamp.
    if (stamp != worldMatrixAt) {
        // Uses localPosition() because a rect transform derives x and y from its layout instead of
        // localPos.
        Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRot, localScl);
        worldMatrix = parentPtr ? parentPtr->localToWorldMatrix() * local : local;
        worldMatrixAt = stamp;
    }
    return worldMatrix;
}

Vector3 Transform::position() const {
    return parentPtr ? parentPtr->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentPtr ? parentPtr->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parentPtr ? parentPtr->rotation() * localRot : localRot;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    Write(localRot, parentPtr ? parentPtr->rotation().Inverse() * q : q);
}

// Multiplies per axis and leaves rotation out, so a rotated child of an unevenly scaled parent is
// only approximated.
Vector3 Transform::lossyScale() const {
    if (!parentPtr) return localScl;
    Vector3 p = parentPtr->lossyScale();
    return {p.x * localScl.x, p.y * localScl.y, p.z * localScl.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentPtr) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    SceneObject* obj = gameObject();
    // The active state and world values depend on the old parent and must be read before the links
    // change.
    bool wasActive = obj->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    TellTree(); // the old parent's subtree loses this one

    if (parentPtr) {
        auto& sib = parentPtr->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        World::Current().RemoveRoot(obj);
    }
    parentPtr = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        obj->isTemplate = newParent->gameObject()->isTemplate;
    } else {
        World::Current().AddRoot(obj);
    }

    if (worldPositionStays) {
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
        // A parent scale of 0 keeps the world value instead of dividing. Otherwise world 6 under
        // parent 2 becomes local 3.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScl = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        SetPosition(worldPos);
    }
    // Told again now that the new ancestors are linked; this also covers the scale, written above
    // without Write.
    TellTree();
    World::Current().ActiveStateChanged(obj, wasActive);
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parentPtr) return World::Current().RootIndex(gameObject());
    auto& sib = parentPtr->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentPtr) return;
    auto& sib = parentPtr->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts places after removal: moving A to 2 in A, B, C, D gives B, C, A, D. The
    // clamp also serves SetAsLastSibling, whose childCount() is one too high by now.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    TellTree();
    if (World::HasCurrent()) World::Current().SiblingOrderChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(parentPtr ? parentPtr->childCount() : 0);
}

RectTransform* AsRectTransform(Transform* t) {
    return t && t->GetType().IsA(RectTransform::StaticType()) ? static_cast<RectTransform*>(t) : nullptr;
}

const RectTransform* AsRectTransform(const Transform* t) {
    return AsRectTransform(const_cast<Transform*>(t));
}

// True for the transform itself; false for null, since the walk stops before comparing it.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentPtr)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    Transform* t = const_cast<Transform*>(this);
    while (t->parentPtr) t = t->parentPtr;
    return t;
}

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2::Scale(offset, Vector2{1, 1} - pivot);
}

// The mirror case: the position moves by the pivot's share of the growth, which holds the
// lower-left corner.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
}

Rect RectTransform::ParentRect() const {
    if (auto* p = AsRectTransform(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // Anchors set apart stretch with the parent: width 200, anchors 0 and 1 and sizeDelta -20 give
    // 180. Without a rect parent the size is just sizeDelta.
    Vector2 size = sizeDelta + Vector2::Scale(anchorMax - anchorMin, pr.size());
    return {-pivot->x * size.x, -pivot->y * size.y, size.x, size.y};
}

// The point in the parent's space that anchoredPosition is measured from. A parent spanning -100
// to 100 with anchors 0.5 and 1 and pivot 0.5 gives 0.75 of the width, so 50.
Vector2 RectTransform::AnchorReference() const {
    if (!AsRectTransform(parent())) return {};
    Rect pr = ParentRect();
    Vector2 a = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return pr.min() + Vector2::Scale(pr.size(), a);
}

Vector3 RectTransform::LocalPositionImpl() const {
    Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localPos.z};
}

// Inverse of LocalPositionImpl: x and y go into the anchored position, and only z is stored in
// localPos.
void RectTransform::SetLocalPositionImpl(Vector3 p) {
    Vector2 ref = AnchorReference();
    anchoredPosition = Vector2{p.x, p.y} - ref;
    Write(localPos, Vector3{localPos.x, localPos.y, p.z});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    Matrix4x4 m = localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

// These names set local values, with rotation given as Euler angles.
ENGINE_REFLECT(Transform, t) {
    t.Setter("position", [](Transform& self, Vector3 v) { self.SetLocalPosition(v); });
    t.Setter("rotation", [](Transform& self, Vector3 v) { self.SetLocalEulerAngles(v); });
    t.Setter("scale", [](Transform& self, Vector3 v) { self.SetLocalScale(v); });
}

ENGINE_REFLECT(RectTransform, t) {
    // Converted with the anchors and pivot held at that moment, so setting those afterwards moves
    // the element.
    t.Setter("position", [](RectTransform& self, Vector3 v) { self.SetLocalPosition(v); });
    t.Setter("rotation", [](RectTransform& self, Vector3 v) { self.SetLocalEulerAngles(v); });
    t.Setter("scale", [](RectTransform& self, Vector3 v) { self.SetLocalScale(v); });
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Setter("z", [](RectTransform& self, float z) {
        self.SetAnchoredPosition3D({self.anchoredPosition->x, self.anchoredPosition->y, z});
    });
}

} // namespace Engine
