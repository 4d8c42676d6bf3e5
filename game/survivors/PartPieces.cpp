/*
 * Sets the active state of the listed pieces together, skipping empty references.
 */
#include "game/survivors/PartPieces.h"

namespace gw {

void PartPieces::Show(bool shown) {
    for (const Ref<GameObject>& ref : pieces)
        if (GameObject* piece = ref.Get()) piece->SetActive(shown);
}

GW_REGISTER_COMPONENT(PartPieces);

}  // namespace gw
