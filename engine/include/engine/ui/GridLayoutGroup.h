#pragma once
// A grid of equal cells. Children fill rows (startAxis Horizontal) or columns (Vertical)
// starting from startCorner. The column count comes from the constraint, or with Flexible
// from how many cells fit the width (rows from the height for a vertical start axis). The
// whole grid is placed by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace gw {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
    GW_COMPONENT(GridLayoutGroup)
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Visit(FieldVisitor& v) override;
    void Rebuild() override;
    void ReadSettings(std::vector<float>& out) const override;
};

}  // namespace gw
