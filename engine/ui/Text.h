#pragma once
// A line (or lines) of text in the element's rectangle. UTF-8; with richText, the renderer
// reads <b>, <i>, <color=#rrggbb> and <size=n> tags.

#include <string>

#include "engine/serial/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text final : public Graphic, public ITextTarget {
  public:
    static constexpr const char* TypeName = "Text";

    std::string text;
    int fontSize = 14;  ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    std::string font = "DejaVuSans";
    float lineSpacing = 1.0f;

    static void Describe(Fields<Text>& f) {
        f.Add("text", &Text::text)
            .Add("fontSize", &Text::fontSize)
            .Add("alignment", &Text::alignment)
            .Add("richText", &Text::richText)
            .Add("font", &Text::font)
            .Add("lineSpacing", &Text::lineSpacing)
            .Add<Color>("color", &Text::color)
            .Add<bool>("raycastTarget", &Text::raycastTarget);
    }

    const std::string& GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    const Object* TweenOwner() const override { return this; }
};

}  // namespace engine
