// The application log: information, warning and error lines, written to stderr and handed to every
// registered handler with a stack trace (empty here) and the line's type. A handler belongs to an
// owner object and is dropped when its owner is destroyed, so no handler outlives it.
#pragma once

#include "platform/Object.h"

#include <functional>
#include <string>

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Debug {
public:
    using Handler =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogType type, const std::string& message);

    // Registers a handler for the owner's lifetime; one owner holds at most one handler.
    static void AddHandler(const Object* owner, Handler handler);
    static void RemoveHandler(const Object* owner);

    static inline bool echoToStderr = true;
    static inline bool isDebugBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif
};

} // namespace Engine
