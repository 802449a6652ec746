// Application-wide state: platform flags, the screen size, quitting and scene loading by name.
#pragma once

#include <string>

namespace Engine {

class Application {
public:
    static inline bool isMobilePlatform = false;
    static inline bool isEditor = false;
    static inline std::string persistentDataPath;
    static inline int targetFrameRate = 60;
    static void Quit();
    static bool quitRequested();
};

class Screen {
public:
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96;
};

struct Scene {
    std::string name;
    bool IsValid() const { return !name.empty(); }
};

class SceneManager {
public:
    // Loads a registered scene by exact name at the next frame boundary; an unknown name logs an error.
    static void LoadScene(const std::string& name);
    static Scene GetActiveScene();
    // Starts decoding the pictures a registered scene shows, off the main thread, so loading it
    // later does not wait for them (when a drawing backend runs; else nothing).
    static void PrefetchScene(const std::string& name);
};

} // namespace Engine
