#pragma once
// A label. `text` is the raw string with rich-text tags; the renderer draws Runs(), automation
// reads the raw text, tests compare PlainText().
#include <string>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace gw {

enum class FontStyle { Normal, Bold };

class Text final : public Graphic {
    GW_COMPONENT(Text)
public:
    std::string text;
    /// In canvas units (scaled with the canvas like everything else).
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    /// Wrap at the rect's width; otherwise lines run past it.
    bool wrap = true;

    void Visit(FieldVisitor& v) override;

    /// Styled runs of the current text (plain text as one run when richText is off). The
    /// reference stays valid until the text changes.
    const std::vector<ui::TextRun>& Runs() const;
    std::string PlainText() const;

private:
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable FontStyle parsedStyle_ = FontStyle::Normal;
    mutable bool parsed_ = false;
    mutable std::vector<ui::TextRun> runs_;
};

}  // namespace gw
