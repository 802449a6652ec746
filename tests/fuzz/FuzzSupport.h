// What the fuzz targets share: a scratch folder for the files they decode, quiet logging, and the
// check that turns a broken invariant into a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace BrushwixFuzz {

// A folder of this process under the temporary directory, removed at exit.
const std::string& ScratchDirectory();
// Writes the bytes to a file, replacing it.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// SDL's dummy video and audio drivers, unless the environment names others.
void UseDummyDrivers();

// Silences the log for its lifetime (unless BRUSHWIX_FUZZ_LOG is set).
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool saved;
};

// Prints what broke and traps: libFuzzer keeps the input, a regression test dies.
void FuzzCheck(bool ok, const char* what);

} // namespace BrushwixFuzz
