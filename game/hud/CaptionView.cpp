/*
 * Draws the feed's captions with a fixed pool of rows, one per possible line, each holding a
 * backdrop, an arrow and a text. Start builds the rows inactive; LateUpdate then lets the feed
 * drop expired lines, applies the text size and passes line i to row i through Show. The words are
 * rebuilt only when a line's revision differs from the one the row last showed, while the arrow is
 * turned on every frame its row is on.
 */
#include "game/hud/CaptionView.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/host/Terms.h"
#include "game/host/UiPlacement.h"
#include "game/settings/GameSettings.h"

// Build reads the two line sizes once in Start, and LateUpdate reads all three values only when
// the text size setting changes, so a later edit does not show by itself.
void CaptionView::Describe(engine::Fields<CaptionView>& f) {
    f.Add("LineHeight", &CaptionView::LineHeight)
        .Add("LineWidth", &CaptionView::LineWidth)
        .Add("FontSize", &CaptionView::FontSize);
}

void CaptionView::Start() {
    Build();
}

void CaptionView::Build() {
    auto& world = engine::World::Current();
    const auto arrow = engine::Sprite::Procedural("arrow", {128, 128});
    for (size_t i = 0; i < _widgets.size(); ++i) {
        engine::GameObject* row = world.CreateGameObject("Caption", &transform());
        // All rows start at the same spot. The first LateUpdate spreads them out: _textSize starts
        // at -1, so its size check passes.
        PlaceRect(*row, {0.5f, 1}, {0.5f, 1}, {0, 0}, {LineWidth, LineHeight});
        LineWidgets& w = _widgets[i];
        w.backdrop = row->AddComponent<engine::Image>();
        w.backdrop->raycastTarget = false;
        engine::GameObject* arrowObject = world.CreateGameObject("Arrow", &row->transform());
        PlaceRect(*arrowObject, {0, 0.5f}, {0, 0.5f}, {LineHeight * 0.5f, 0},
                  {LineHeight * 0.7f, LineHeight * 0.7f});
        w.arrow = arrowObject->AddComponent<engine::Image>();
        w.arrow->sprite = arrow;
        w.arrow->raycastTarget = false;
        w.arrow->color = {0.95f, 0.9f, 0.8f, 1};
        engine::GameObject* textObject = world.CreateGameObject("Text", &row->transform());
        // The text stretches with its row but gives up 1.3 line heights to make room for the
        // arrow: at the defaults 700 - 70.2 leaves 629.8 units.
        PlaceRect(*textObject, {0, 0}, {1, 1}, {LineHeight * 0.5f, 0}, {-LineHeight * 1.3f, 0});
        w.text = textObject->AddComponent<engine::Text>();
        w.text->alignment = engine::TextAnchor::MiddleLeft;
        w.text->raycastTarget = false;
        w.text->color = {0.95f, 0.92f, 0.86f, 1};
        row->SetActive(false);
    }
}

float CaptionView::ArrowDegrees(int i) const {
    const engine::Image* arrow = _widgets[static_cast<size_t>(i)].arrow.get();
    return arrow ? engine::math::EulerAngles(arrow->transform().localRotation()).z : 0.f;
}

void CaptionView::Show(int index, const CaptionFeed::Line& line, const engine::Transform* listener) {
    LineWidgets& w = _widgets[static_cast<size_t>(index)];
    if (!w.text) {
        return;
    }
    if (w.revision != line.revision) {
        // Built only when the line changes: a new sound, a repeat, the monster's mark.
        w.revision = line.revision;
        std::string text = Terms::Get(line.term);
        if (line.count > 1) {
            text += " ×" + std::to_string(line.count);
        }
        if (line.heard) {
            text += " · <color=#ff6040>" + Terms::Get(Terms::CaptionHeard) + "</color>";
        }
        w.text->text = text;
    }
    // Without a listener there is no facing to measure from, so the arrow hides while the words
    // stay.
    const bool arrow = line.positional && listener;
    w.arrow->gameObject().SetActive(arrow);
    if (arrow) {
        // The picture points up (ahead); a source to the right turns it clockwise.
        const float degrees = CaptionFeed::DirectionDegrees(*listener, line.position);
        w.arrow->transform().SetLocalRotation(engine::math::Euler({0, 0, -degrees}));
    }
}

void CaptionView::LateUpdate() {
    auto& feed = CaptionFeed::Instance();
    // Must come before count() is read below, or a line past its time would be drawn for one more
    // frame.
    feed.Expire();
    const SettingsValues& settings = GameSettings::Instance().values();
    if (settings.textSize != _textSize) {
        _textSize = settings.textSize;
        for (size_t i = 0; i < _widgets.size(); ++i) {
            const float h = LineHeight * _textSize;
            if (auto* rt = _widgets[i].backdrop ? _widgets[i].backdrop->GetComponent<engine::RectTransform>()
                                                : nullptr) {
                rt->sizeDelta = {LineWidth * _textSize, h};
                // Rows stack downward with a gap of 6: at height 54 row 0 sits at -27, row 1 at
                // -87, row 2 at -147.
                rt->anchoredPosition = {0, -(static_cast<float>(i) * (h + 6) + h / 2)};
            }
            if (_widgets[i].text) {
                // Scaled from the unscaled FontSize and rounded: 30 at text size 1.5 gives 45.
                _widgets[i].text->fontSize =
                    static_cast<int>(std::lround(static_cast<float>(FontSize) * _textSize));
            }
        }
    }
    if (!_listener) {
        if (const engine::Transform* ears = feed.Listener()) {
            _listener = const_cast<engine::Transform*>(ears);
        }
    }
    // With captions off every row is switched off, yet the feed above still expires its lines.
    const int shown = settings.captions ? feed.count() : 0;
    for (int i = 0; i < CaptionFeed::MaxLines; ++i) {
        LineWidgets& w = _widgets[static_cast<size_t>(i)];
        if (!w.backdrop) {
            continue;
        }
        const bool on = i < shown;
        if (w.backdrop->gameObject().activeSelf() != on) {
            w.backdrop->gameObject().SetActive(on);
        }
        if (on) {
            w.backdrop->color = {0, 0, 0, settings.captionBackground};
            Show(i, feed.lines()[static_cast<size_t>(i)], _listener.get());
        }
    }
}
