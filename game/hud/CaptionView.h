#pragma once
// The caption lines on the HUD: what is heard, how often, whether the monster heard it, and an
// arrow that turns toward the source as the player turns. Follows the caption settings (on or
// off, text size, backdrop opacity) as they change.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "game/hud/CaptionFeed.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class CaptionView : public engine::Component {
  public:
    static constexpr const char* TypeName = "CaptionView";
    static void Describe(engine::Fields<CaptionView>& f);

    void Start() override;
    void LateUpdate() override;

    struct LineWidgets {
        engine::Ref<engine::Image> backdrop, arrow;
        engine::Ref<engine::Text> text;
        int revision = -1;
    };
    /// The widgets of line `i` (0 at the top); tests read the arrow's turn and the words.
    const LineWidgets& line(int i) const { return _widgets[static_cast<size_t>(i)]; }
    /// The arrow's turn on screen, degrees counter-clockwise (0: up, the source ahead).
    float ArrowDegrees(int i) const;

  private:
    void Build();
    void Show(int index, const CaptionFeed::Line& line, const engine::Transform* listener);

    float LineHeight = 54;  ///< canvas units, at text size 1
    float LineWidth = 700;
    int FontSize = 30;
    std::array<LineWidgets, CaptionFeed::MaxLines> _widgets;
    engine::Ref<engine::Transform> _listener;
    float _textSize = -1;
};
