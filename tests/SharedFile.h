// Files that several test processes share (ctest runs the programs side by side): each writer puts
// the whole text under a name of its own and renames it into place, so a reader sees the old or
// the new file, never one half written.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace SharedFile {

inline void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path part = file;
    part += "." + std::to_string(::getpid()) + ".part";
    std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

} // namespace SharedFile
