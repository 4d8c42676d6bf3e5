// A small wiring component for engine-only test scenes, which have no game code to react to
// their buttons: clicking `button` writes `format` into `label` ("{0}" becomes the number of
// clicks so far) and shows the `reveal` group, if set. Lets an automation script see that a
// click arrived (or, for a hidden button, that it did not).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace gw {

class ButtonTextSetter final : public Component {
    GW_COMPONENT(ButtonTextSetter)
public:
    Ref<Button> button;
    Ref<Text> label;
    std::string format = "{0}";
    Ref<CanvasGroup> reveal;

    void Visit(FieldVisitor& v) override {
        GW_FIELD(v, button);
        GW_FIELD(v, label);
        GW_FIELD(v, format);
        GW_FIELD(v, reveal);
    }

    void Awake() override {
        if (Button* b = button.Get()) b->onClick.AddListener(this, [this] { OnClicked(); });
    }

private:
    void OnClicked() {
        ++clicks_;
        if (Text* t = label.Get()) {
            std::string text = format;
            const std::string count = std::to_string(clicks_);
            for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + count.size()))
                text.replace(at, 3, count);
            t->text = std::move(text);
        }
        if (CanvasGroup* g = reveal.Get()) g->SetShown(true);
    }

    int clicks_ = 0;
};

GW_REGISTER_COMPONENT(ButtonTextSetter);

}  // namespace gw
