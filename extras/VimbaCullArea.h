// A rectangular area centred on its object and sized by its scale, meant to be split level by level
// into cells with one-byte group ids. It checks the cell count that its subdivision settings give,
// refuses more than the cap allows, and records its centre and size; it builds no cells.
#pragma once

#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class VimbaCullArea : public Engine::Component {
    ENGINE_COMPONENT(VimbaCullArea)
public:
    VimbaCullArea() = default;
    VimbaCullArea(const VimbaCullArea&) = default;

    int CellCount() const { return cellCount; }
    const std::optional<std::map<int, Engine::Ref<Engine::SceneObject>>>& Map() const { return map; }

private:
    static constexpr int MAX_NUMBER_OF_ALLOWED_CELLS = 250;

public:
    static constexpr int MAX_NUMBER_OF_SUBDIVISIONS = 3;
    const std::uint8_t FIRST_GROUP_ID = 1;
    const std::array<int, 4> SUBDIVISION_FIRST_LEVEL_ORDER{0, 1, 1, 1};
    const std::array<int, 8> SUBDIVISION_SECOND_LEVEL_ORDER{0, 2, 1, 2, 0, 2, 1, 2};
    const std::array<int, 12> SUBDIVISION_THIRD_LEVEL_ORDER{0, 3, 2, 3, 1, 3, 2, 3, 1, 3, 2, 3};

    Engine::Vector2 Center{0, 0};
    Engine::Vector2 Size{25, 25};
    std::vector<Engine::Vector2> Subdivisions{{0, 0}, {0, 0}, {0, 0}};
    int NumberOfSubdivisions = 0;
    bool YIsUpAxis = false;
    bool RecreateCellHierarchy = false;

    // A new, empty list on every call; the position is not read.
    std::vector<std::uint8_t> GetActiveCells(Engine::Vector3 position) const;

    void OnCreate() override;
    // Entry point for an editor drawing the object's gizmos.
    void OnDrawGizmos();

private:
    friend struct VimbaCullAreaProbe;

    int cellCount = 0;
    std::optional<std::map<int, Engine::Ref<Engine::SceneObject>>> map;
    std::uint8_t idCounter = 0;

    // Truncation toward zero to a 32-bit int, saturating where the value does not fit (NaN gives 0).
    static std::int32_t TruncateToInt(float value);
    void CreateCellHierarchy();
    bool IsCellCountAllowed();
    void CreateChildCells(int cellLevelInHierarchy);
    void DrawCells();
};
