/*
 * Builds a row-and-column index of the scene's table cells and searches it for free neighbouring
 * cells to hold an item. Awake fills the index from the `cells` list, and both CellAt and
 * FindCells read only the index, so a later change to the list has no effect until IndexCells runs
 * again. Occupancy is read from the cells at each search, and a search reserves nothing.
 */
#include "game/base/ConfiscationGrid.h"

#include "engine/core/Log.h"
#include "game/base/TableCell.h"

namespace gw {

void ConfiscationGrid::Visit(FieldVisitor& v) {
    GW_FIELD(v, cells);
    GW_FIELD(v, dropTransform);
}

void ConfiscationGrid::Awake() {
    IndexCells();
}

void ConfiscationGrid::IndexCells() {
    // Emptying the index first keeps cells removed from the list from staying at their old places.
    for (auto& row : grid_)
        for (auto& cell : row) cell.Reset();
    for (const Ref<TableCell>& ref : cells) {
        TableCell* cell = ref.Get();
        if (!cell) continue;
        if (cell->row < 0 || cell->row >= kRows || cell->column < 0 || cell->column >= kColumns) {
            LogWarning("ConfiscationGrid: cell " + cell->gameObject()->name +
                       " lies outside the 7 x 3 table");
            continue;
        }
        // If two cells claim the same place, the later one in the list wins.
        grid_[cell->row][cell->column] = Ref<TableCell>(cell);
    }
}

TableCell* ConfiscationGrid::CellAt(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    return grid_[row][column].Get();
}

std::vector<TableCell*> ConfiscationGrid::FindCells(int grid) const {
    if (grid < 1 || grid > kColumns) return {};
    for (int row = 0; row < kRows; ++row) {
        // For `grid` 2 the run can start at column 0 or 1; for 3 only at column 0.
        for (int first = 0; first + grid <= kColumns; ++first) {
            std::vector<TableCell*> run;
            for (int c = first; c < first + grid; ++c) {
                TableCell* cell = CellAt(row, c);
                // A place with no cell breaks the run just as an occupied cell does.
                if (!cell || cell->occupied) break;
                run.push_back(cell);
            }
            if (static_cast<int>(run.size()) == grid) return run;
        }
    }
    return {};
}

GW_REGISTER_COMPONENT(ConfiscationGrid);

}  // namespace gw
