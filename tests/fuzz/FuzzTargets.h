// The fuzz targets' entry functions. Each takes one input of any bytes and must neither crash nor
// trip a sanitizer; a broken invariant is reported by trapping (FuzzCheck), which both libFuzzer
// and a regression test see as a crash. They are plain functions so that the regression test
// (built by gcc in every configuration) and the libFuzzer programs (FuzzerMain.cpp) run the same
// code.
//
//   FuzzSceneFile    the input as a scene file among the real assets: loaded, then three frames
//                    stepped and drawn on a small headless screen
//   FuzzInputScript  the runner's input-script parser, then the parsed script played into a world
//   FuzzAssetFile    the input as a picture (PNG, or SVG when it is not PNG) or a sound (WAV, OGG),
//                    by its first bytes, through the asset loader and the installed decoders
//   FuzzCodecs       base64 both ways, PNG encoding read back through the decoder, colour text,
//                    SVG header sizes, safe file names and asset paths
//
// Log lines are silenced while a target runs (set BRUSHWIX_FUZZ_LOG=1 to see them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace BrushwixFuzz {

int FuzzSceneFile(const std::uint8_t* data, std::size_t size);
int FuzzInputScript(const std::uint8_t* data, std::size_t size);
int FuzzAssetFile(const std::uint8_t* data, std::size_t size);
int FuzzCodecs(const std::uint8_t* data, std::size_t size);

} // namespace BrushwixFuzz
