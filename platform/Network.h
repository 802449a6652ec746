// The networking service's side of the game: the callbacks a multiplayer service would make on the
// components that implement NetworkCallbacks, a small dynamic value type for what it passes, and a
// stream for state serialisation. No service is connected, so no traffic goes anywhere; Network's
// Raise functions deliver a callback to the running world's components, as a service would.
#pragma once

#include "platform/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// How a client authenticates with the networking service. Stored in one unsigned byte.
enum class CustomAuthenticationType : std::uint8_t {
    Custom = 0,
    Steam = 1,
    Facebook = 2,
    Oculus = 3,
    PlayStation = 4,
    Xbox = 5,
    None = 255,
};

// Why the service ended a connection. Stored in a 32-bit signed int.
enum class DisconnectCause : std::int32_t {
    DisconnectByServerUserLimit = 1042,
    ExceptionOnConnect = 1023,
    DisconnectByServerTimeout = 1041,
    DisconnectByServerLogic = 1043,
    Exception = 1026,
    InvalidAuthentication = 32767,
    MaxCcuReached = 32757,
    InvalidRegion = 32756,
    SecurityExceptionOnConnect = 1022,
    DisconnectByClientTimeout = 1040,
    InternalReceiveException = 1039,
    AuthenticationTicketExpired = 32753,
};

namespace Engine {

class World;

// A value of whatever type the service sends: nothing, a bool, an integer, a number, a text, a
// vector or a rotation.
class DynamicValue {
public:
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector3, Quaternion>;

    DynamicValue() = default;
    DynamicValue(bool v) : value(v) {}
    DynamicValue(int v) : value(static_cast<std::int64_t>(v)) {}
    DynamicValue(std::int64_t v) : value(v) {}
    DynamicValue(float v); // kept as the double with the float's shortest text (0.1f reads "0.1")
    DynamicValue(double v) : value(v) {}
    DynamicValue(const char* v) : value(std::string(v ? v : "")) {}
    DynamicValue(std::string v) : value(std::move(v)) {}
    DynamicValue(Vector3 v) : value(v) {}
    DynamicValue(Quaternion v) : value(v) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T> bool Is() const { return std::holds_alternative<T>(value); }
    // The value as T, or fallback when it holds another type.
    template <class T> T As(T fallback = {}) const {
        const T* p = std::get_if<T>(&value);
        return p ? *p : fallback;
    }
    // The text form: "" for nothing, "True"/"False", integers and numbers in their shortest exact
    // form (5 gives "5", 0.5 gives "0.5"), texts as they are, vectors as "(1.00, 2.00, 3.00)".
    std::string ToString() const;
    bool operator==(const DynamicValue& o) const { return value == o.value; }

    Storage value;
};

// State serialisation: the writer sends values in order, the reader receives them in that order.
class NetworkStream {
public:
    explicit NetworkStream(bool writing) : writing(writing) {}
    bool IsWriting() const { return writing; }
    bool IsReading() const { return !writing; }
    void SendNext(const DynamicValue& v) { values.push_back(v); }
    // The next value; nothing once every value was read.
    DynamicValue ReceiveNext() { return next < values.size() ? values[next++] : DynamicValue{}; }
    std::size_t Count() const { return values.size(); }
    const std::vector<DynamicValue>& Values() const { return values; }
    // Turns a written stream into one that reads the same values from the start.
    NetworkStream ForReading() const {
        NetworkStream r(false);
        r.values = values;
        return r;
    }

private:
    bool writing;
    std::vector<DynamicValue> values;
    std::size_t next = 0;
};

// Implemented by components that answer the networking service (next to Component).
class NetworkCallbacks {
public:
    virtual ~NetworkCallbacks() = default;
    // The local client joined a room.
    virtual void OnJoinedRoom() {}
    // Creating a room failed: the error code first, the message second.
    virtual void OnCreateRoomFailed(const std::vector<DynamicValue>& /*codeAndMessage*/) {}
    // The component's state is written to or read from the stream.
    virtual void OnSerializeState(NetworkStream& /*stream*/) {}
};

// Delivers a callback to every active, enabled component of the running world that implements
// NetworkCallbacks, in scene order; the number of receivers is returned.
class Network {
public:
    static int RaiseJoinedRoom();
    static int RaiseCreateRoomFailed(const std::vector<DynamicValue>& codeAndMessage);
    static int RaiseSerializeState(NetworkStream& stream);
};

} // namespace Engine
