/*
 * Gives the fuzz targets their scratch folder, quiet logging and trapping check. The folder's path
 * lives in one static string, filled by the first request and read again by the exit handler that
 * deletes the folder.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace BrushwixFuzz {

namespace {
std::string scratch;

void RemoveScratch() {
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec); // links are removed, not followed
}
} // namespace

const std::string& ScratchDirectory() {
    if (scratch.empty()) {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; scratch takes
        // the name only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "brushwix-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("brushwix fuzz: no scratch folder");
            std::abort();
        }
        scratch = pattern;
        std::atexit(RemoveScratch);
    }
    return scratch;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FuzzCheck(out.good(), "the scratch file could not be written");
}

void UseDummyDrivers() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Unset and empty both silence the log; any other value, even "0", leaves the echo as it was.
QuietLog::QuietLog() : saved(Engine::Debug::echoToStderr) {
    const char* log = std::getenv("BRUSHWIX_FUZZ_LOG");
    if (!log || !*log) Engine::Debug::echoToStderr = false;
}

QuietLog::~QuietLog() {
    Engine::Debug::echoToStderr = saved;
}

void FuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "brushwix fuzz: check failed: %s\n", what);
    // The trap ends the process without the usual exit work, so the message is pushed out first.
    std::fflush(stderr);
    __builtin_trap();
}

} // namespace BrushwixFuzz
