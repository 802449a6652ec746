// The networking callback interface: dynamic values and their text, the state stream, delivery to
// components, and the enumerations' storage and values.
#include "platform/Network.h"
#include "platform/Reflect.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

using namespace Engine;

namespace {

// Checked while compiling. The underlying type is compared as well as the size because a signed
// byte has the same size but cannot hold 255, the value of None tested below.
static_assert(sizeof(CustomAuthenticationType) == 1 &&
              std::is_same_v<std::underlying_type_t<CustomAuthenticationType>, std::uint8_t>);
// Fixes both the width and the signedness, which sizeof alone would not tell apart from an
// unsigned type.
static_assert(sizeof(DisconnectCause) == 4 &&
              std::is_same_v<std::underlying_type_t<DisconnectCause>, std::int32_t>);

TEST(DynamicValue, TextForm) {
    // The rows rely on implicit conversion to DynamicValue. The literal row matters because a
    // pointer also converts to bool, which would print as a truth value instead of the text. The
    // 0.1f row must not show the digits that appear when the float is widened, 0.10000000149. The
    // shift row casts before shifting, since 1 << 40 does not fit a 32-bit int.
    const std::pair<DynamicValue, const char*> cases[] = {
        {DynamicValue{}, ""},
        {5, "5"},
        {5.0, "5"},
        {-12.25, "-12.25"},
        {0.1f, "0.1"},
        {std::int64_t{1} << 40, "1099511627776"},
        {true, "True"},
        {"room is full", "room is full"},
        {Vector3{1, 2.5f, -3}, "(1.00, 2.50, -3.00)"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.ToString(), text);
    // The value is stored from an int and read as a 64-bit integer, so As must accept another
    // integer width rather than return its fallback.
    EXPECT_EQ(DynamicValue(32758).As<std::int64_t>(), 32758);
    EXPECT_EQ(DynamicValue("x").As<std::int64_t>(-1), -1); // another type: the fallback
}

TEST(NetworkStream, ReadsBackWhatWasWrittenInOrder) {
    NetworkStream out(true);
    out.SendNext(1.5);
    out.SendNext(Vector3{1, 2, 3});
    out.SendNext(Quaternion{0, 0, 0, 1});
    // The reader starts at the first value sent, and each ReceiveNext moves on by one. Types are
    // not asked for in advance, so the receiving code must read in the order of the sends.
    NetworkStream in = out.ForReading();
    EXPECT_TRUE(in.IsReading());
    EXPECT_EQ(in.ReceiveNext().As<double>(), 1.5);
    EXPECT_EQ(in.ReceiveNext().As<Vector3>(), (Vector3{1, 2, 3}));
    EXPECT_EQ(in.ReceiveNext().As<Quaternion>(), (Quaternion{0, 0, 0, 1}));
    EXPECT_TRUE(in.ReceiveNext().IsNull()); // past the end
}

// Overrides just two callbacks and can still be created, so the rest of the interface must have
// default bodies. Delivery has to find it through its second base, not through Component.
class RoomListener : public Component, public NetworkCallbacks {
    ENGINE_COMPONENT(RoomListener)
public:
    int joined = 0;
    // The dash means that the callback never ran; an empty string means that it ran without a
    // message.
    std::string failure = "-";
    void OnJoinedRoom() override { ++joined; }
    void OnCreateRoomFailed(const std::vector<DynamicValue>& codeAndMessage) override {
        // The message is the second element. The size test comes first, so a list holding only a
        // code, such as {32766}, gives an empty text instead of an index past the end.
        failure = codeAndMessage.size() > 1 ? codeAndMessage[1].ToString() : "";
    }
};
ENGINE_REFLECT(RoomListener, t) {}

TEST(Network, CallbacksReachActiveEnabledImplementers) {
    World world;
    auto* a = SceneObject::Create("a")->AddComponent<RoomListener>();
    auto* off = SceneObject::Create("off")->AddComponent<RoomListener>();
    off->enabled = false;
    auto* hidden = SceneObject::Create("hidden")->AddComponent<RoomListener>();
    // Here the component stays enabled and its object is inactive, the reverse of the case above.
    // Either state alone must stop delivery.
    hidden->gameObject()->SetActive(false);
    SceneObject::Create("plain");

    // The return value counts the components reached. Four objects exist, but one listener is
    // disabled, one is on an inactive object and one object has no listener.
    EXPECT_EQ(Network::RaiseJoinedRoom(), 1);
    EXPECT_EQ(a->joined, 1);
    // The counters only go up from 0, so a sum of 0 means that neither was called.
    EXPECT_EQ(off->joined + hidden->joined, 0);
    // The second element is a number, not text; the listener gets "5" through ToString.
    EXPECT_EQ(Network::RaiseCreateRoomFailed({32766, 5}), 1);
    EXPECT_EQ(a->failure, "5");
    // The stored text changes from "5" to empty, which shows that this second call arrived as
    // well.
    Network::RaiseCreateRoomFailed({32766});
    EXPECT_EQ(a->failure, "");
}

TEST(NetworkEnums, Values) {
    EXPECT_EQ(static_cast<int>(CustomAuthenticationType::Xbox), 5);
    EXPECT_EQ(static_cast<int>(CustomAuthenticationType::None), 255);
    // The pairs fix the numbers, not the order of declaration. An enumerator added without an
    // explicit value can shift those after it, and the comparison below would then fail.
    const std::pair<DisconnectCause, int> causes[] = {
        {DisconnectCause::DisconnectByServerUserLimit, 1042},
        {DisconnectCause::ExceptionOnConnect, 1023},
        {DisconnectCause::DisconnectByServerTimeout, 1041},
        {DisconnectCause::DisconnectByServerLogic, 1043},
        {DisconnectCause::Exception, 1026},
        {DisconnectCause::InvalidAuthentication, 32767},
        {DisconnectCause::MaxCcuReached, 32757},
        {DisconnectCause::InvalidRegion, 32756},
        {DisconnectCause::SecurityExceptionOnConnect, 1022},
        {DisconnectCause::DisconnectByClientTimeout, 1040},
        {DisconnectCause::InternalReceiveException, 1039},
        {DisconnectCause::AuthenticationTicketExpired, 32753},
    };
    for (const auto& [cause, value] : causes) EXPECT_EQ(static_cast<int>(cause), value);
}

} // namespace
