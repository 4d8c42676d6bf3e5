#pragma once
// The table on which a searched bag's contents are laid out: 7 rows of 3 cells and the drop
// place where the bag is put down. Items take one to three neighbouring cells of one row.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"

namespace gw {

class TableCell;

class ConfiscationGrid final : public Component {
    GW_COMPONENT(ConfiscationGrid)
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 3;

    /// The scene's cells, in any order; each is indexed by its own row and column.
    std::vector<Ref<TableCell>> cells;
    /// Where a bag is put down.
    Ref<Transform> dropTransform;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    /// Rebuilds the row/column index from `cells` (done at creation; again after edits).
    void IndexCells();
    TableCell* CellAt(int row, int column) const;
    /// The first run of `grid` neighbouring free cells in one row (rows 0 to 6, columns left
    /// to right); empty when none fits or `grid` is not 1, 2 or 3.
    std::vector<TableCell*> FindCells(int grid) const;
    Transform* DropTransform() const { return dropTransform.Get(); }

private:
    std::array<std::array<Ref<TableCell>, kColumns>, kRows> grid_{};
};

}  // namespace gw
