// Helpers of the platform tests: a log capture, so a test can check what was reported and how often,
// and a per-test temporary folder.
#pragma once

#include "platform/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct PlatformTestLog {
    Engine::Object owner;
    std::vector<std::pair<Engine::LogType, std::string>> lines;

    PlatformTestLog() {
        Engine::Debug::AddHandler(&owner, [this](const std::string& m, const std::string&,
                                                 Engine::LogType t) { lines.emplace_back(t, m); });
    }
    ~PlatformTestLog() { Engine::Debug::RemoveHandler(&owner); }
    PlatformTestLog(const PlatformTestLog&) = delete;
    PlatformTestLog& operator=(const PlatformTestLog&) = delete;

    int Count(Engine::LogType type) const {
        int n = 0;
        for (auto& l : lines) n += l.first == type;
        return n;
    }
    int Errors() const { return Count(Engine::LogType::Error); }
    // The lines of this type that contain every one of the given pieces.
    int Matching(Engine::LogType type, std::initializer_list<std::string> pieces) const {
        int n = 0;
        for (auto& l : lines) {
            if (l.first != type) continue;
            bool all = true;
            for (auto& p : pieces) all = all && l.second.find(p) != std::string::npos;
            n += all;
        }
        return n;
    }
};

// A fresh temporary folder named after the running test (parameterised names hold '/').
inline std::filesystem::path PlatformTestDir(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    auto dir = std::filesystem::path(::testing::TempDir()) / (prefix + name);
    std::filesystem::remove_all(dir);
    return dir;
}
