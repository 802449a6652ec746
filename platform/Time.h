// Game time, set by the frame loop. Tests and the headless runner step frames with a fixed duration
// and may pin the smoothed duration to an exact value.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    static inline float time = 0;            // game time since start, in seconds
    static inline float deltaTime = 0;       // duration of the last frame
    static inline float smoothDeltaTime = 0; // frame duration smoothed over recent frames
    static inline std::int64_t frameCount = 0;
    static inline float realtimeSinceStartup = 0;
};

} // namespace Engine
