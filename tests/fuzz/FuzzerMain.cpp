// The libFuzzer program of one target; BRUSHWIX_FUZZ_ENTRY names its entry function.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return BrushwixFuzz::BRUSHWIX_FUZZ_ENTRY(data, size);
}
