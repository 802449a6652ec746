// Structure-aware mutation of JSON inputs for the scene target: a byte flip rarely turns a valid
// scene file into another valid one with one odd value, which is what finds loader faults. Parses
// the input, changes one thing a broken or hostile file could hold (a value of another type, an
// absurd number, a subtree copied elsewhere so ids repeat, an element gone or doubled, a deep
// nesting) and writes it back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BrushwixFuzz {

// The new size, or 0 when the input is no JSON or the result would not fit in maxSize (then the
// caller mutates the bytes instead).
std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

} // namespace BrushwixFuzz
