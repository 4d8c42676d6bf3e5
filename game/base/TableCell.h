#pragma once
// One cell of a confiscation table: where a laid-out luggage item stands.
#include "engine/core/GameObject.h"

namespace gw {

class TableCell final : public Component {
    GW_COMPONENT(TableCell)
public:
    int row = 0;     // 0..6
    int column = 0;  // 0..2, left to right
    bool occupied = false;

    void Visit(FieldVisitor& v) override;
};

}  // namespace gw
