// Ref<T>: the handle every component keeps; it reads as unset when empty or when its target is gone.
#include "platform/Reflect.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;

class ObjectPart : public Component {
    ENGINE_COMPONENT(ObjectPart)
};
ENGINE_REFLECT(ObjectPart, t) {}

// Derives from ObjectPart, so a handle can be narrowed to its own class, to a base, or to a class
// it is not.
class ObjectLine : public ObjectPart {
    ENGINE_COMPONENT(ObjectLine)
};
ENGINE_REFLECT(ObjectLine, t) {}

namespace {

// No world is created here: handles without a target must be usable on their own.
TEST(ObjectRef, EmptyAndNullReadUnset) {
    Ref<SceneObject> empty;
    Ref<SceneObject> null(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(null);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_TRUE(empty == null);
}

TEST(ObjectRef, ReadsUnsetOnlyAfterTheTargetIsReallyDestroyed) {
    World world;
    SceneObject* obj = SceneObject::Create("Target");
    ObjectPart* part = obj->AddComponent<ObjectPart>();
    Ref<SceneObject> a(obj);
    Ref<SceneObject> b = a; // copies share the fate of the target
    // The component is not destroyed directly below. Its handles must become unset because its
    // object goes.
    Ref<ObjectPart> c(part);
    Ref<Component> base = c; // conversion to a base keeps the target
    EXPECT_EQ(base.Get(), part);

    // Destroy only marks the object. The handles still read as set until Step carries out the
    // removal, so code later in the same frame can use the target.
    Destroy(obj);
    EXPECT_TRUE(a && b && c && base);
    world.Step(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_FALSE(base);
    EXPECT_EQ(c.Get(), nullptr);
}

TEST(ObjectRef, SurvivesItsTargetsWorld) {
    // Declared outside the inner block so that it is still alive when the world is torn down at
    // the closing brace.
    Ref<SceneObject> ref;
    {
        World world;
        ref = SceneObject::Create("Gone");
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref) << "a handle outliving the world never reaches freed memory";
}

TEST(ObjectRef, NarrowingGivesEmptyForTheWrongType) {
    World world;
    SceneObject* obj = SceneObject::Create("Line");
    // Both handles have the static type Ref<Component>, so As must look at the actual class of the
    // target. The first is exactly an ObjectPart and gives an empty handle for ObjectLine.
    Ref<Component> part(obj->AddComponent<ObjectPart>());
    Ref<Component> line(obj->AddComponent<ObjectLine>());
    EXPECT_FALSE(part.As<ObjectLine>());
    EXPECT_TRUE(line.As<ObjectLine>());
    EXPECT_TRUE(line.As<ObjectPart>()) << "a derived class narrows to its base";
}

TEST(ObjectRef, EqualityIsIdentity) {
    World world;
    // Both objects get the same name, so a comparison by name would make them equal and fail the
    // test.
    SceneObject* a = SceneObject::Create("Same");
    SceneObject* b = SceneObject::Create("Same");
    EXPECT_TRUE(Ref<SceneObject>(a) == Ref<SceneObject>(a));
    EXPECT_FALSE(Ref<SceneObject>(a) == Ref<SceneObject>(b));
    EXPECT_TRUE(Ref<SceneObject>(a) == a);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
}

// Reset clears one handle and leaves the target alone, so the other handle to the same object
// still reads as set.
TEST(ObjectRef, ResetEmptiesOnlyThisHandle) {
    World world;
    SceneObject* obj = SceneObject::Create("Kept");
    Ref<SceneObject> a(obj), b(obj);
    a.Reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST(ObjectRef, ReplacedTransformKeepsItsHandles) {
    World world;
    SceneObject* parent = SceneObject::Create("Canvas");
    SceneObject* obj = SceneObject::Create("Contents");
    obj->transform()->SetParent(parent->transform());
    obj->transform()->SetLocalPosition({3, 4, 0});
    // Taken before the replacement and never assigned again; whatever it returns afterwards comes
    // from the handle following the exchange.
    Ref<Transform> ref(obj->transform());
    // Adding a RectTransform exchanges the object's transform rather than adding a second one. The
    // new one must take over the parent, the place in the parent's child list and the local
    // position.
    RectTransform* rt = obj->AddComponent<RectTransform>();
    EXPECT_EQ(ref.Get(), rt) << "a handle to the plain transform reaches the rect transform that replaced it";
    EXPECT_EQ(obj->transform(), rt);
    EXPECT_EQ(rt->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rt);
    EXPECT_EQ(rt->localPosition(), (Vector3{3, 4, 0}));
    EXPECT_EQ(obj->AddComponent<RectTransform>(), rt) << "a second add returns the existing one";
    // Runs a frame with no check after it, so that anything put off by the exchange is carried out
    // while the handle and the hierarchy still exist.
    world.Step(0.1f);
}

} // namespace
