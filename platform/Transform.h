// Transforms: the position, rotation and scale of an object relative to its parent, and the ordered
// list of its children. RectTransform adds the anchored layout of UI elements: its local position
// follows the parent's rectangle, its anchors, its pivot and its anchored position, so that world
// positions of UI elements always follow the layout.
//
// Change is told by stamps: LocalStamp moves whenever the transform's own local values or its parent
// changed, WorldStamp whenever anything its world placement is computed from did (its own and every
// ancestor's). A rect transform's layout fields are public and written in place, so each stamp is
// found by comparing the values with those seen at the last look rather than by the setters; the
// world matrix is kept behind the world stamp.
//
// What a UI drawing follows is told at the write instead: TreeStamp moves on this transform and each
// of its ancestors whenever a value of this one (position, rotation, scale, parent, a rect
// transform's layout fields) or a drawing field of a component on its object (an enabled flag, a
// graphic's colour and picture, a button's state and colours, a shadow, an animator's fade; see
// platform/UI.h) changes, so that a subtree whose stamp held drew what it drew before.
#pragma once

#include "platform/ChangeList.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

class Transform : public Component {
    ENGINE_COMPONENT(Transform)
public:
    Transform();
    Transform(const Transform& o); // the copy has no parent and no children until the copier sets them
    ~Transform() override;

    Vector3 localPosition() const { return LocalPositionImpl(); }
    void SetLocalPosition(Vector3 p) { SetLocalPositionImpl(p); }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q) { Write(localRot, q); }
    Vector3 localEulerAngles() const { return localRot.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { Write(localRot, Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s) { Write(localScl, s); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }

    Transform* parent() const { return parentPtr; }
    // Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int i) const { return children.at(static_cast<std::size_t>(i)); }
    // Direct child by exact name, inactive children included.
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;

    // Moves, to a value no transform had before, when this transform's local values (position,
    // rotation, scale; a rect transform's anchors, pivot, size and anchored position) or its parent
    // changed since the last look. A consumer keeps the stamp it acted on and compares.
    std::uint64_t LocalStamp() const;
    // The same for everything the world placement follows: the largest local stamp up the chain.
    std::uint64_t WorldStamp() const;
    // World stamps of transforms met in runs of siblings: their parent's is found once for a run.
    class SiblingStamps {
    public:
        std::uint64_t WorldStamp(const Transform& t) {
            std::uint64_t stamp = t.LocalStamp();
            const Transform* p = t.parent();
            if (!p) return stamp;
            if (p != parent) {
                parent = p;
                parentStamp = p->WorldStamp();
            }
            return std::max(stamp, parentStamp);
        }

    private:
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
    };
    // Moves, to a value no transform had before, whenever a change was told on this object or below
    // it (see above); never 0.
    std::uint64_t TreeStamp() const { return treeStamp; }
    // Tells a change of what this object's drawing follows: this stamp and its ancestors' move, and
    // this transform is listed for Told.
    void TellTree();

    // The transforms told changed since `taker` last took them, each once (everything, the first
    // time, when another took them since, or past the list's bound). The list starts again empty.
    // A transform destroyed meanwhile leaves a blank (null).
    // Past this many a list's transforms are not told one by one (nor kept while no one takes them).
    using ToldList = ChangeList<Transform, 4096>;
    using Told = ToldList::Taken; // items: the transforms
    static Told TakeTold(const void* taker);

protected:
    virtual Vector3 LocalPositionImpl() const { return localPos; }
    virtual void SetLocalPositionImpl(Vector3 p) { Write(localPos, p); }
    // Writes a value, telling the tree when its bits changed (a sign of zero counts, as drawn).
    template <class T> void Write(T& field, const T& v) {
        if (std::memcmp(&field, &v, sizeof(T)) == 0) return;
        field = v;
        TellTree();
    }
    Vector3 localPos;

private:
    friend class SceneObject;
    friend class World;
    friend class RectTransform;
    // The values the local stamp was last given for (a rect transform's fields after the others).
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        const Transform* parent = nullptr;
        Vector2 rect[5];
    };

    Quaternion localRot;
    Vector3 localScl{1, 1, 1};
    Transform* parentPtr = nullptr;
    std::vector<Transform*> children;
    bool isRect = false;
    mutable std::uint64_t localStamp; // never 0: a consumer's 0 means it never looked
    std::uint64_t treeStamp;
    ToldList::Slot toldSlot;                 // its place on the Told list
    mutable std::uint64_t worldMatrixAt = 0; // the world stamp the kept matrix was computed under
    mutable Placement seen{};
    mutable Matrix4x4 worldMatrix;
};

class RectTransform;
// The rect transform behind a transform, or null (compares type ids).
RectTransform* AsRectTransform(Transform* t);
const RectTransform* AsRectTransform(const Transform* t);

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    RectTransform() { isRect = true; }
    RectTransform(const RectTransform& o)
        : Transform(o), anchorMin(o.anchorMin), anchorMax(o.anchorMax), pivot(o.pivot),
          sizeDelta(o.sizeDelta), anchoredPosition(o.anchoredPosition) {
        isRect = true;
    }

    // Watched: a write that changes one tells the tree (members are reached through `->`).
    Watched<Vector2, RectTransform> anchorMin{this, Vector2{0.5f, 0.5f}};
    Watched<Vector2, RectTransform> anchorMax{this, Vector2{0.5f, 0.5f}};
    Watched<Vector2, RectTransform> pivot{this, Vector2{0.5f, 0.5f}};
    Watched<Vector2, RectTransform> sizeDelta{this, Vector2{100, 100}};
    Watched<Vector2, RectTransform> anchoredPosition{this};

    void SetAnchoredPosition3D(Vector3 p) {
        anchoredPosition = Vector2{p.x, p.y};
        Write(localPos, Vector3{localPos.x, localPos.y, p.z});
    }
    Vector3 anchoredPosition3D() const { return {anchoredPosition->x, anchoredPosition->y, localPos.z}; }

    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in this object's local space (pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's local space; empty without a rect-transform parent.
    Rect ParentRect() const;
    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;

protected:
    Vector3 LocalPositionImpl() const override;
    void SetLocalPositionImpl(Vector3 p) override;

private:
    template <class, class> friend class Watched;
    void FieldChanged() { TellTree(); }
    Vector2 AnchorReference() const;
};

} // namespace Engine
