#pragma once
// A screen built in code on a 1920 x 1080 canvas (one canvas unit = one pixel), with helpers
// to place widgets by their screen rect.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace gw::testing {

struct UiTest : ::testing::Test {
    Engine engine;
    Canvas* canvas = nullptr;

    void SetUp() override { canvas = MakeCanvas("Screen", 0); }

    Canvas* MakeCanvas(const char* name, int sortOrder) {
        GameObject* go = CreateObject(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }

    /// A widget whose rect covers screen pixels (x, y, w, h), top-left origin, when its
    /// parent is the canvas.
    GameObject* Widget(const char* name, Transform* parent, float x, float y, float w, float h) {
        GameObject* go = ui::CreateWidget(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2(0, 1);  // top-left of the parent
        rt->pivot = Vector2(0, 1);
        rt->anchoredPosition = Vector2(x, -y);
        rt->sizeDelta = Vector2(w, h);
        return go;
    }
    GameObject* Widget(const char* name, float x, float y, float w, float h) {
        return Widget(name, canvas->transform(), x, y, w, h);
    }
    Button* MakeButton(const char* name, Transform* parent, float x, float y, float w = 200, float h = 80) {
        GameObject* go = Widget(name, parent, x, y, w, h);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    Button* MakeButton(const char* name, float x, float y, float w = 200, float h = 80) {
        return MakeButton(name, canvas->transform(), x, y, w, h);
    }
    Image* MakePanel(const char* name, Transform* parent, float x, float y, float w, float h) {
        return Widget(name, parent, x, y, w, h)->AddComponent<Image>();
    }
    void Frame() { engine.Step(1.f / 60.f); }
};

}  // namespace gw::testing
