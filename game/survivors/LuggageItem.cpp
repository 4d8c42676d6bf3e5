/*
 * Takes one item from the bag to the table and back, or out of play by discarding or confiscating
 * it. cells_ lists the table cells the item has marked as occupied; every way off the table goes
 * through FreeCells, which keeps marks and list in step. isInteractable is set by a successful
 * LayOut and cleared on leaving the table, so it also stops a second confiscation. Apart from
 * this, TemplateSize reads an item's size from its prefab file without creating the item.
 */
#include "game/survivors/LuggageItem.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/base/TableCell.h"
#include "game/core/GameDataManager.h"
#include "game/core/GameUtils.h"
#include "game/player/CameraRig.h"
#include "game/survivors/Luggage.h"
#include "game/survivors/Survivor.h"
#include "game/survivors/SurvivorSpawner.h"
#include "game/ui/HintPanel.h"

namespace gw {

namespace {

constexpr float kJumpPower = 0.5f;
constexpr float kMaxMoveTime = 0.5f;
constexpr float kFlyTime = 0.5f;
constexpr float kShrinkTime = 0.25f;

void Notify(const char* key, int money) {
    if (HintPanel* hint = HintPanel::Existing())
        hint->ShowMoneyMessage(GameUtils::Localize(key), money, LuggageItem::kNotifyTime);
}

}  // namespace

void LuggageItem::Visit(FieldVisitor& v) {
    GW_FIELD(v, id);
    GW_FIELD(v, itemClass);
    GW_FIELD(v, size);
    GW_FIELD(v, tablePosition);
    GW_FIELD(v, tableRotation);
    GW_FIELD(v, exemptFromFine);
}

void LuggageItem::Awake() {
    if (!collider) collider = GetComponent<Collider>();
    if (!bag_) bag_ = gameObject()->GetComponentInParent<Luggage>();
}

// Returns -1 when the file can't be read or parsed or has no root object, and 1 when the root's
// components give no whole-number size. Results are cached under the resolved path, failures
// included, so a file changed during the run is not read again.
int LuggageItem::TemplateSize(const std::string& prefabPath) {
    static std::map<std::string, int> cache;
    std::filesystem::path path(prefabPath);
    if (path.is_relative() && Engine::HasCurrent())
        path = Engine::Current().config().contentDir / path;
    const std::string key = path.string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    int size = -1;
    std::string text;
    if (ReadFile(path, text)) {
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // check catches.
        Json doc = Json::parse(text, nullptr, false);
        if (!doc.is_discarded() && doc.contains("root") && doc["root"].is_object()) {
            size = 1;
            const Json& root = doc["root"];
            if (root.contains("components") && root["components"].is_array())
                for (const Json& c : root["components"])
                    if (c.is_object() && c.value("type", "") == kTypeName && c.contains("size") &&
                        c["size"].is_number_integer())
                        size = c["size"].get<int>();
        }
    }
    if (size < 0) LogWarning("LuggageItem: template " + prefabPath + " cannot be read");
    cache[key] = size;
    return size;
}

void LuggageItem::SetBag(Luggage* bag) {
    bag_ = Ref<Luggage>(bag);
}

void LuggageItem::FreeCells() {
    for (const auto& ref : cells_)
        if (TableCell* cell = ref.Get()) cell->occupied = false;
    cells_.clear();
}

void LuggageItem::LayOut(const std::vector<TableCell*>& occupyGridList) {
    if (occupyGridList.empty()) {
        // No run of free cells is left: it stays in the bag until room is made.
        isInteractable = false;
        return;
    }
    // Old cells are freed before the new ones are marked; the other way round, a cell in both
    // lists would end up free under the item.
    FreeCells();
    for (TableCell* cell : occupyGridList) {
        cell->occupied = true;
        cells_.push_back(Ref<TableCell>(cell));
    }
    Transform* t = transform();
    Transform* first = occupyGridList.front()->transform();
    t->SetParent(first, true);
    // The item now hangs on its first cell, so this is the distance still to go in that cell's
    // space: 1 unit takes 0.2 s, and from 2.5 units on the 0.5 s cap holds.
    const float d = std::min(glm::length(t->localPosition() - tablePosition) / 5.f, kMaxMoveTime);
    tween::KillAll(t);
    tween::Jump(t, first->TransformPoint(tablePosition), kJumpPower, 1, d);
    tween::LocalRotate(t, math::Euler(tableRotation), d);
    // Full size is reached halfway through the jump.
    tween::Scale(t, Vector3(1), d / 2.f);
    isInteractable = true;
}

// Without a parent the item still gives up its cells and can't be taken, but it isn't moved.
void LuggageItem::PackAway(Transform* parent) {
    FreeCells();
    isInteractable = false;
    if (!parent) return;
    Transform* t = transform();
    t->SetParent(parent, true);
    const float d = std::min(glm::length(t->localPosition()) / 5.f, kMaxMoveTime);
    tween::KillAll(t);
    tween::Jump(t, parent->TransformPoint(Vector3(0)), kJumpPower, 1, d);
    tween::LocalRotate(t, Quaternion(1, 0, 0, 0), d);
    // Shrinking lasts the whole jump, unlike the growth in LayOut, so the item stays visible on
    // its way into the bag.
    tween::Scale(t, Vector3(0), d);
}

void LuggageItem::Discard() {
    FreeCells();
    isInteractable = false;
    transform()->SetParent(nullptr, true);
    Destroy(gameObject());
}

// Settles the money first, then unlinks the item from cells, bag and owner, and last plays the
// flight to the view. An exempt ordinary item goes through the same steps with no booking and no
// message.
void LuggageItem::Confiscate() {
    if (!isInteractable) return;  // packed (no room on the table) or already taken
    if (SurvivorSpawner* spawner = SurvivorSpawner::Existing()) spawner->RemarkOnConfiscation();

    if (itemClass == ItemClass::Contraband) {
        if (GameDataManager* data = GameDataManager::Existing())
            data->BookMoney(LedgerCategory::ContrabandReward, kContrabandReward, 1);
        Notify("HUD_NOTIFY_CONTRABAND", kContrabandReward);
    } else if (itemClass == ItemClass::Ordinary && !exemptFromFine) {
        if (GameDataManager* data = GameDataManager::Existing())
            data->BookMoney(LedgerCategory::WrongItem, kWrongItemFine, 1);
        Notify("HUD_NOTIFY_NORMAL_FINE", kWrongItemFine);
    }

    FreeCells();
    Luggage* from = bag_.Get();
    if (from) {
        // Must happen before PlaceWaitingItems at the end: the item has just lost its cells, and
        // if still listed it could be taken for a waiting one and laid out again.
        from->RemoveItem(this);
        if (Survivor* owner = from->owner.Get()) {
            owner->RemoveLuggageItem(this);
            owner->ForgetLuggageItemId(itemClass, id);
        }
    }
    if (Collider* c = collider.Get()) c->SetEnabled(false);
    isInteractable = false;
    Transform* t = transform();
    t->SetParent(nullptr, true);
    tween::KillAll(t);

    Transform* view = nullptr;
    if (CameraRig* rig = SceneManager::FindObjectOfType<CameraRig>())
        view = rig->bobTransform.Get();
    // Without a camera rig, or with its bob transform unset, the main camera is the target.
    if (!view)
        if (Camera* cam = Camera::main()) view = cam->transform();
    if (view) {
        tween::Move(t, view->position() - 0.3f * view->up(), kFlyTime);
        tween::Rotate(t, math::LookRotation(view->forward()), kFlyTime).OnComplete([this] {
            Destroy(gameObject());
        });
    } else {
        // With no view to fly to, the item shrinks where it is and is removed after the same time.
        Destroy(gameObject(), kFlyTime);
    }
    // Delay and shrink take 0.25 s each, together the 0.5 s of kFlyTime, so the item vanishes just
    // as it arrives; change these times together.
    tween::Scale(t, Vector3(0), kShrinkTime).SetDelay(kShrinkTime);

    // Cells were freed: what had no room may come out now.
    if (from) from->PlaceWaitingItems();
}

std::string LuggageItem::GetHint() {
    return GameUtils::Localize("CONTEXT_CONFISCATE");
}

GW_REGISTER_COMPONENT(LuggageItem);

}  // namespace gw
