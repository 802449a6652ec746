/*
 * Gives an album entry its shape number: one assigned by the table is kept, and otherwise the
 * number is parsed from the object's name at start.
 */
#include "shell/VimbaQorviTableShape.h"

#include "platform/Reflect.h"

#include <charconv>
#include <string>

namespace SVimba::Zorrin::Logic {

ENGINE_REFLECT(VimbaQorviTableShape, t) {
    t.Field("ID", &VimbaQorviTableShape::ID);
}

void VimbaQorviTableShape::OnStart() {
    if (ID != -1) return;
    ID = IDFromName(gameObject()->name);
}

int VimbaQorviTableShape::IDFromName(const std::string& objectName) {
    auto first = objectName.find('-');
    if (first == std::string::npos) return -1;
    auto begin = first + 1;
    // Only the text up to a second dash counts: "Star-7-2" gives 7, while "Star--7" leaves an
    // empty piece and gives -1.
    auto end = objectName.find('-', begin);
    std::string piece = objectName.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (piece.empty()) return -1;
    int value = -1;
    const char* last = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), last, value);
    // Anything but a whole decimal number leaves the entry without an ID.
    if (ec != std::errc() || ptr != last) return -1;
    return value;
}

} // namespace SVimba::Zorrin::Logic
