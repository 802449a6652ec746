/*
 * Trims trailing slashes from the data folder path, because the paths built on it begin with one.
 */
#include "core/VimbaJalkLinks.h"

#include "platform/Assets.h"

namespace Kestrilo::Brushwix::Utility {

std::string VimbaJalkLinks::DataFolder() {
    std::string root = Engine::Assets::FullPath("");
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

} // namespace Kestrilo::Brushwix::Utility
