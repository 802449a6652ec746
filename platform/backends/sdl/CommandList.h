// A render target's draw commands, kept from frame to frame and recorded again over themselves. While
// what is recorded equals what the list holds (as DrawCommand::Same compares), nothing is written:
// a frame that changes only its top commands (the cursor, a pulse, the live stroke) writes only
// those, and a recorder that knows a run of commands is unchanged (lines whose meshes and view did
// not change, still sprites) passes over it without reading it, also past a difference (a pulse
// under the cursor) when what came before it ends where it ended the frame before. The list tells its kept
// picture how long its start stayed the same since it was last handed over (KeptPicture::Compose's `same`).
#pragma once

#include "platform/backends/sdl/KeptPicture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Sdl {

class CommandList {
public:
    // Starts recording over the list; keep false records from nothing, comparing nothing.
    void Begin(bool keep);
    // Records the next command.
    void Push(const DrawCommand& c);
    // Whether every command so far equals what the list held there (then Skip may pass over more).
    bool Matching() const { return matching; }
    // Commands recorded so far.
    std::size_t Position() const { return at; }
    // Counts the recordings (Begin): a recorder that recorded the one before the current one knows
    // what the list held where.
    std::uint64_t Recording() const { return recordings; }
    // While matching: the commands up to `to` (at most the list's end) are vouched for as they are.
    // pastDifference: also after a difference, by a recorder that knows those commands are what it
    // recorded there the frame before and would record again (what came before them ends where it
    // ended then, so nothing was written over them).
    void Skip(std::size_t to, bool pastDifference = false);
    // Ends the recording: the list is what was recorded.
    void End();
    // Changes the content version of command i, recorded this frame (a render target's picture,
    // known only once its camera has drawn).
    void SetContent(std::size_t i, std::uint64_t content);

    const std::vector<DrawCommand>& Commands() const { return list; }
    // The first commands that are those of the list when last handed over, and whether a snapped
    // quad among them moved less than a pixel since.
    std::size_t Same() const { return same; }
    bool SameMoved() const { return sameMoved; }
    // Gives the list to its kept picture (KeptPicture::Compose, vouching for what stayed the same);
    // what is recorded after is compared with it as it is now.
    bool ComposeInto(KeptPicture& kept, SDL_Renderer* r, SDL_Texture* target, int w, int h, bool keep);
    // The list was handed over (as ComposeInto does).
    void HandedOver();

private:
    void Diverge();
    std::vector<DrawCommand> list;
    std::size_t at = 0, same = 0;
    std::uint64_t recordings = 0;
    bool matching = false, sameMoved = false;
};

} // namespace Engine::Sdl
