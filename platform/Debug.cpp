#include "platform/Debug.h"

#include <cstdio>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    Ref<Object> owner;
    const Object* key;
    Debug::Handler handler;
};
std::vector<Entry>& Handlers() {
    static std::vector<Entry> h;
    return h;
}
const char* Prefix(LogType t) {
    switch (t) {
    case LogType::Error:
        return "error";
    case LogType::Assert:
        return "assert";
    case LogType::Warning:
        return "warning";
    case LogType::Exception:
        return "exception";
    default:
        return "info";
    }
}
} // namespace

void Debug::Log(const std::string& m) {
    Write(LogType::Log, m);
}
void Debug::LogWarning(const std::string& m) {
    Write(LogType::Warning, m);
}
void Debug::LogError(const std::string& m) {
    Write(LogType::Error, m);
}

void Debug::Write(LogType type, const std::string& message) {
    if (echoToStderr) std::fprintf(stderr, "[%s] %s\n", Prefix(type), message.c_str());
    // A line logged from inside a handler goes to stderr only: a handler that logs what it
    // receives would otherwise recurse without end.
    static bool dispatching = false;
    if (dispatching) return;
    struct Guard {
        Guard() { dispatching = true; }
        ~Guard() { dispatching = false; }
    } guard;
    auto& hs = Handlers();
    // Copy first: a handler may log or register another handler.
    std::vector<Entry> snapshot = hs;
    for (auto& e : snapshot)
        if (e.owner) e.handler(message, "", type);
    std::erase_if(hs, [](const Entry& e) { return !e.owner; });
}

void Debug::AddHandler(const Object* owner, Handler handler) {
    RemoveHandler(owner);
    Handlers().push_back({Ref<Object>(const_cast<Object*>(owner)), owner, std::move(handler)});
}

void Debug::RemoveHandler(const Object* owner) {
    std::erase_if(Handlers(), [&](const Entry& e) { return e.key == owner || !e.owner; });
}

} // namespace Engine
