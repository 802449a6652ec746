/*
 * Checks the cell count given by the subdivision settings and derives the area's centre and size
 * from the object's transform. Creation does this once, and gizmo drawing repeats it while
 * RecreateCellHierarchy is set; both reset the id counter first. The check leaves its result in
 * cellCount, which the error message and the public getter read.
 */
#include "extras/VimbaCullArea.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"

#include <cmath>
#include <limits>
#include <string>

ENGINE_REFLECT(VimbaCullArea, t) {
    t.Field("Center", &VimbaCullArea::Center);
    t.Field("Size", &VimbaCullArea::Size);
    t.Field("Subdivisions", &VimbaCullArea::Subdivisions);
    t.Field("NumberOfSubdivisions", &VimbaCullArea::NumberOfSubdivisions);
    t.Field("YIsUpAxis", &VimbaCullArea::YIsUpAxis);
    t.Field("RecreateCellHierarchy", &VimbaCullArea::RecreateCellHierarchy);
}

// Casting a NaN or an out-of-range float to an integer is undefined in C++, so both are dealt with
// before the cast. 2.9 gives 2 and -2.9 gives -2.
std::int32_t VimbaCullArea::TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    const float t = std::trunc(value);
    // 2^31 is exactly representable; every float below it and at or above -2^31 converts safely.
    if (t >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (t < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

std::vector<std::uint8_t> VimbaCullArea::GetActiveCells(Engine::Vector3) const {
    return {};
}

void VimbaCullArea::OnCreate() {
    idCounter = FIRST_GROUP_ID;
    CreateCellHierarchy();
}

void VimbaCullArea::OnDrawGizmos() {
    idCounter = FIRST_GROUP_ID;
    if (RecreateCellHierarchy) CreateCellHierarchy();
}

// Multiplies the entries of all levels, whatever NumberOfSubdivisions says. Entries (2,2), (3,2)
// and (1,1) give h = 6, v = 4 and 24 cells, within the limit of 250 - 1 = 249. An entry that
// truncates to 0 makes the whole count 0, which passes.
bool VimbaCullArea::IsCellCountAllowed() {
    // Products wrap at 32 bits, computed unsigned so that the wrap is defined.
    std::uint32_t h = 1, v = 1;
    for (const Engine::Vector2& s : Subdivisions) {
        h *= static_cast<std::uint32_t>(TruncateToInt(s.x));
        v *= static_cast<std::uint32_t>(TruncateToInt(s.y));
    }
    cellCount = static_cast<std::int32_t>(h * v);
    return cellCount <= MAX_NUMBER_OF_ALLOWED_CELLS - FIRST_GROUP_ID;
}

void VimbaCullArea::CreateCellHierarchy() {
    if (!IsCellCountAllowed()) {
        if (Engine::Debug::isDebugBuild) {
            Engine::Debug::LogError("There are too many cells created by your subdivision options. Maximum "
                                    "allowed number of cells is " +
                                    std::to_string(MAX_NUMBER_OF_ALLOWED_CELLS - FIRST_GROUP_ID) +
                                    ". Current number of cells is " + std::to_string(cellCount) + ".");
            // RecreateCellHierarchy is still set if it was set before, so the next gizmo drawing
            // checks again and repeats the error until the settings fit.
            return;
        }
        Engine::Application::Quit();
    }
    // Both callers have just reset the counter to 1, so it is 2 after this line however often the
    // area is rebuilt.
    ++idCounter;
    const Engine::Vector3 position = transform()->position();
    const Engine::Vector3 scale = transform()->localScale();
    if (YIsUpAxis) {
        Center = {position.x, position.y};
        Size = {scale.x, scale.y};
    } else {
        Center = {position.x, position.z};
        Size = {scale.x, scale.z};
    }
    RecreateCellHierarchy = false;
}

void VimbaCullArea::CreateChildCells(int cellLevelInHierarchy) {
    if (NumberOfSubdivisions < cellLevelInHierarchy) return;
    // A level outside the settings has no entry to read.
    if (cellLevelInHierarchy < 1 || static_cast<std::size_t>(cellLevelInHierarchy) > Subdivisions.size())
        return;
    // Levels count from 1 and entries from 0, so level 1 reads entry 0.
    const Engine::Vector2 entry = Subdivisions[static_cast<std::size_t>(cellLevelInHierarchy - 1)];
    const std::int32_t nx = TruncateToInt(entry.x);
    const std::int32_t ny = TruncateToInt(entry.y);
    // A count below 1 in either direction leaves the counter alone. Otherwise 3 by 2 advances it
    // by 6, so 252 becomes 258 and is stored as 2.
    if (nx < 1) return;
    // One advance of ny per column, taken all at once: nx * ny modulo 256.
    if (ny >= 1)
        idCounter = static_cast<std::uint8_t>(idCounter + static_cast<std::uint32_t>(nx) *
                                                              static_cast<std::uint32_t>(ny));
}

void VimbaCullArea::DrawCells() {}
