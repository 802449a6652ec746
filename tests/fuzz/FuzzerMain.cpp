// The libFuzzer program of one target; BRUSHWIX_FUZZ_ENTRY names its entry function. Targets whose
// input is JSON (BRUSHWIX_FUZZ_JSON) mutate it by its structure three times in four, by its bytes
// otherwise.
#include "tests/fuzz/FuzzTargets.h"

#ifdef BRUSHWIX_FUZZ_JSON
#include "tests/fuzz/JsonMutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % 4 != 0)
        if (std::size_t n = BrushwixFuzz::MutateJson(data, size, maxSize, seed)) return n;
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return BrushwixFuzz::BRUSHWIX_FUZZ_ENTRY(data, size);
}
