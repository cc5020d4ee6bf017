/*
 * Builds the settings screen from a table of rows and changes values by tap or key. Each row pairs
 * a caption with one function that shows its value and one that steps it; Build makes widgets in
 * the same order, so a single index serves rows, widgets and focus. Change steps a copy of the
 * current values and passes it to GameSettings::Set, which clamps, stores and applies it, and
 * Refresh then rereads every text. Instance and the closing flag keep to one open panel that
 * closes once.
 */
#include "game/settings/SettingsPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/host/Terms.h"
#include "game/host/UiPlacement.h"

namespace {

// Two columns of 13 make 26 places. The 24 rows take places 0 to 23 and Back takes place 25, so
// there is room for one more row; a second one would land on Back.
constexpr int RowsPerColumn = 13;
constexpr float RowHeight = 62, RowGap = 6, ColumnWidth = 660, ColumnGap = 40;
const engine::Color RowColour{0.16f, 0.13f, 0.11f, 1.0f};
const engine::Color FocusColour{0.42f, 0.30f, 0.20f, 0.96f};
const engine::Color PressColour{0.62f, 0.45f, 0.28f, 1.0f};
const engine::Color TextColour{0.91f, 0.88f, 0.82f, 1};

engine::GameObject* Widget(const char* name, engine::Transform* parent, const engine::Vector2& anchorMin,
                           const engine::Vector2& anchorMax, const engine::Vector2& position,
                           const engine::Vector2& size) {
    engine::GameObject* go = engine::World::Current().CreateGameObject(name, parent);
    PlaceRect(*go, anchorMin, anchorMax, position, size);
    return go;
}

engine::Text* Label(engine::GameObject* go, int size, engine::TextAnchor alignment) {
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = alignment;
    text->color = TextColour;
    // Text takes no touches, so a tap on a caption or value reaches the row's button.
    text->raycastTarget = false;
    return text;
}

// Steps through [lo, hi] by `step`, wrapping round at either end (a tap only goes forward).
void Step(float& v, float lo, float hi, float step, int dir) {
    // Rounding absorbs float error and puts an odd value on the grid first. For 0.25 to 3 by 0.25
    // there are 12 places: 1.1 counts as place 3, so one step forward gives 1.25.
    const int count = static_cast<int>(std::lround((hi - lo) / step)) + 1;
    int i = static_cast<int>(std::lround((v - lo) / step)) + dir;
    // The remainder of a negative number is negative in C++, so `count` is added before the second
    // remainder. One step back from 0.25 gives -1, then 11, which is 3.
    i = ((i % count) + count) % count;
    v = lo + static_cast<float>(i) * step;
}

template <class E>
void Cycle(E& v, int count, int dir) {
    // Needs enumerators from 0 to count - 1, so `count` must grow with the enum. With 3 scare
    // levels, Off (2) steps forward to Full (0).
    v = static_cast<E>(((static_cast<int>(v) + dir) % count + count) % count);
}

std::string Factor(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "×%.2f", v);
    return b;
}
std::string Percent(float v) {
    // Rounds rather than truncates, so float error in a stepped value cannot show it one percent
    // too low.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + " %";
}
std::string OnOff(bool v) {
    return Terms::Get(v ? Terms::On : Terms::Off);
}

// Captures a pointer to member, not an address, so the row works on whichever SettingsValues it is
// given. The range matches the one in Clamped; a wider one here would offer values that Set pulls
// back.
SettingsPanel::Row Sensitivity(const char* term, float SettingsValues::*field) {
    return {term, [field](const SettingsValues& v) { return Factor(v.*field); },
            [field](SettingsValues& v, int d) { Step(v.*field, 0.25f, 3.0f, 0.25f, d); }};
}
SettingsPanel::Row Fraction(const char* term, float SettingsValues::*field, float step) {
    return {term, [field](const SettingsValues& v) { return Percent(v.*field); },
            [field, step](SettingsValues& v, int d) { Step(v.*field, 0, 1, step, d); }};
}
// With two states both directions are the same flip, so the direction is ignored.
SettingsPanel::Row Switch(const char* term, bool SettingsValues::*field) {
    return {term, [field](const SettingsValues& v) { return OnOff(v.*field); },
            [field](SettingsValues& v, int) { v.*field = !(v.*field); }};
}

}  // namespace

// The order here decides each row's place on screen and its index. The reset row shows no value;
// its step replaces the whole copy with the platform's defaults, which Change then stores like any
// other edit.
std::vector<SettingsPanel::Row> SettingsPanel::Rows() {
    using V = SettingsValues;
    return {
        Sensitivity(Terms::SettingsTouchLookX, &V::touchLookX),
        Sensitivity(Terms::SettingsTouchLookY, &V::touchLookY),
        Sensitivity(Terms::SettingsMouseLookX, &V::mouseLookX),
        Sensitivity(Terms::SettingsMouseLookY, &V::mouseLookY),
        Switch(Terms::SettingsInvertY, &V::invertY),
        Fraction(Terms::SettingsMusic, &V::musicVolume, 0.1f),
        Fraction(Terms::SettingsEffects, &V::effectsVolume, 0.1f),
        {Terms::SettingsLanguage,
         [](const V& v) {
             return v.language == "en"   ? std::string("English")
                    : v.language == "ru" ? std::string("Русский")
                                         : Terms::Get(Terms::Auto);
         },
         [](V& v, int d) {
             // The empty string must stay first, because any language other than the two named
             // ones counts as index 0. A step back from there gives index 2, "ru".
             static const char* const order[] = {"", "en", "ru"};
             int i = v.language == "en" ? 1 : v.language == "ru" ? 2 : 0;
             i = ((i + d) % 3 + 3) % 3;
             v.language = order[i];
         }},
        {Terms::SettingsInput,
         [](const V& v) {
             return Terms::Get(v.input == InputChoice::Touch      ? Terms::InputTouch
                               : v.input == InputChoice::Keyboard ? Terms::InputKeyboard
                                                                  : Terms::Auto);
         },
         [](V& v, int d) { Cycle(v.input, 3, d); }},
        {Terms::SettingsQuality,
         [](const V& v) {
             // Indexed by the enum's number, so the order must follow QualityChoice. Clamped keeps
             // the stored value within these four.
             static const char* const names[] = {Terms::Auto, Terms::QualityLow, Terms::QualityMedium,
                                                 Terms::QualityHigh};
             return Terms::Get(names[static_cast<int>(v.quality)]);
         },
         [](V& v, int d) { Cycle(v.quality, 4, d); }},
        {Terms::SettingsFrameRate, [](const V& v) { return std::to_string(v.frameRateCap); },
         [](V& v, int) { v.frameRateCap = v.frameRateCap == 30 ? 60 : 30; }},
        Switch(Terms::SettingsCaptions, &V::captions),
        Switch(Terms::SettingsCaptionsMonster, &V::captionsMonster),
        Switch(Terms::SettingsCaptionsEnvironment, &V::captionsEnvironment),
        Switch(Terms::SettingsCaptionsPlayer, &V::captionsPlayer),
        Fraction(Terms::SettingsCaptionThreshold, &V::captionThreshold, 0.05f),
        Fraction(Terms::SettingsCaptionBackground, &V::captionBackground, 0.1f),
        {Terms::SettingsTextSize, [](const V& v) { return Factor(v.textSize); },
         [](V& v, int d) { Step(v.textSize, 0.8f, 1.6f, 0.1f, d); }},
        {Terms::SettingsScares,
         [](const V& v) {
             // Follows the order of ScareLevel in the same way.
             static const char* const names[] = {Terms::ScaresFull, Terms::ScaresReduced, Terms::Off};
             return Terms::Get(names[static_cast<int>(v.scares)]);
         },
         [](V& v, int d) { Cycle(v.scares, 3, d); }},
        Switch(Terms::SettingsLeftHanded, &V::mirroredTouch),
        Switch(Terms::SettingsResume, &V::resume),
        Switch(Terms::SettingsDebrief, &V::debrief),
        Switch(Terms::SettingsHaptics, &V::haptics),
        {Terms::SettingsReset, [](const V&) { return std::string(); },
         [](V& v, int) { v = SettingsValues::DefaultsFor(GameSettings::Instance().phone()); }},
    };
}

// If a panel is already up it is returned as it is, and the new `onClose` is not kept.
SettingsPanel* SettingsPanel::Open(std::function<void()> onClose) {
    if (SettingsPanel* open = Instance.get()) {
        return open;
    }
    engine::GameObject* go = engine::World::Current().CreateGameObject("SettingsPanel");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->matchWidthOrHeight = 1;  // the rows fit the height on every screen from 4:3 to 21:9
    auto* panel = go->AddComponent<SettingsPanel>();
    panel->_onClose = std::move(onClose);
    panel->Build();
    // Set last, so that Instance leads only to a panel that has its rows.
    Instance = panel;
    return panel;
}

void SettingsPanel::Build() {
    engine::Transform* root = &transform();
    // The dim backdrop takes every touch: nothing beneath reacts while the panel is up.
    auto* dim = Widget("Dim", root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Image>();
    dim->color = {0.02f, 0.015f, 0.015f, 0.97f};
    engine::GameObject* content =
        Widget("Content", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * ColumnWidth + ColumnGap, 1040});
    _content = &content->transform();
    _title = Label(Widget("Title", &content->transform(), {0, 1}, {1, 1}, {0, -50}, {0, 90}), 58,
                   engine::TextAnchor::MiddleCenter);
    _rows = Rows();
    // The content is 1040 high and centred, so its upper edge is at 520 and the first row's centre
    // at 390. Rows are 68 apart, which puts the thirteenth at 390 - 816 = -426, still inside the
    // lower edge at -520.
    const float top = 1040 / 2.f - 130;
    for (size_t i = 0; i < _rows.size(); ++i) {
        const int column = static_cast<int>(i) / RowsPerColumn, line = static_cast<int>(i) % RowsPerColumn;
        const float x = (column == 0 ? -1.f : 1.f) * (ColumnWidth + ColumnGap) / 2;
        const float y = top - static_cast<float>(line) * (RowHeight + RowGap);
        engine::GameObject* row = Widget("Row", &content->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y},
                                         {ColumnWidth, RowHeight});
        Widgets w;
        w.background = row->AddComponent<engine::Image>();
        w.background->color = RowColour;
        w.button = row->AddComponent<engine::Button>();
        w.button->targetGraphic = w.background.get();
        w.label = Label(Widget("Label", &row->transform(), {0, 0}, {0.68f, 1}, {12, 0}, {-24, 0}), 30,
                        engine::TextAnchor::MiddleLeft);
        w.value = Label(Widget("Value", &row->transform(), {0.68f, 0}, {1, 1}, {-10, 0}, {-20, 0}), 30,
                        engine::TextAnchor::MiddleRight);
        // The checked Ref makes a click do nothing once the panel is gone. The index is captured
        // because `w` is a local that ends with this pass of the loop.
        engine::Ref<SettingsPanel> self(this);
        const int index = static_cast<int>(i);
        w.button->onClick.AddListener([self, index] {
            if (self) {
                // Focus moves first, so the keys carry on from the row last tapped.
                self->Focus(index);
                self->Change(index, +1);
            }
        });
        // Must add exactly one entry per row, since Refresh and Change use the same index for both
        // lists.
        _widgets.push_back(w);
    }
    // Back sits in the second column's last place.
    const float backY = top - static_cast<float>(RowsPerColumn - 1) * (RowHeight + RowGap);
    engine::GameObject* back = Widget("Back", &content->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {(ColumnWidth + ColumnGap) / 2, backY}, {ColumnWidth, RowHeight});
    auto* backImage = back->AddComponent<engine::Image>();
    backImage->color = RowColour;
    _back = back->AddComponent<engine::Button>();
    _back->targetGraphic = backImage;
    Label(Widget("Label", &back->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 34,
          engine::TextAnchor::MiddleCenter)
        ->text = Terms::Get(Terms::Back);
    engine::Ref<SettingsPanel> self(this);
    _back->onClick.AddListener([self] {
        if (self) {
            self->Close();
        }
    });
    // The title and rows have no text until this call fills them in.
    Refresh();
}

engine::Button* SettingsPanel::rowButton(int row) const {
    // Back is not a row: its focus index, rowCount(), gives null here.
    return row >= 0 && row < rowCount() ? _widgets[static_cast<size_t>(row)].button.get() : nullptr;
}
engine::Text* SettingsPanel::rowValue(int row) const {
    return row >= 0 && row < rowCount() ? _widgets[static_cast<size_t>(row)].value.get() : nullptr;
}
engine::Transform* SettingsPanel::content() const {
    return _content.get();
}

void SettingsPanel::Refresh() {
    GameSettings& settings = GameSettings::Instance();
    // Remembers which revision is on show, so Update refreshes again only after another change.
    _revision = settings.revision();
    if (engine::Text* title = _title.get()) {
        title->text = Terms::Get(Terms::Settings);
    }
    for (size_t i = 0; i < _rows.size(); ++i) {
        Widgets& w = _widgets[i];
        if (w.label) {
            w.label->text = Terms::Get(_rows[i].term);
        }
        if (w.value) {
            w.value->text = _rows[i].show(settings.values());
        }
    }
}

void SettingsPanel::Change(int row, int direction) {
    // Also catches focus on Back, whose index is rowCount(): the left and right keys do nothing
    // there.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    GameSettings& settings = GameSettings::Instance();
    // Works on a copy, so the live settings change only through Set, which clamps and saves them.
    SettingsValues v = settings.values();
    _rows[static_cast<size_t>(row)].step(v, direction);
    settings.Set(v);
    Refresh();  // the language may have changed: every label reads again
}

void SettingsPanel::Focus(int row) {
    // With 24 rows there are 25 places. Down from Back is 25, which wraps to 0; up from row 0 is
    // -1, which becomes 24, Back.
    _focused = ((row % (rowCount() + 1)) + rowCount() + 1) % (rowCount() + 1);  // the last place is Back
}

void SettingsPanel::Update() {
    // Stops a panel that has been closed from handling keys if it is updated again before it is
    // destroyed.
    if (_closing) {
        return;
    }
    // Picks up settings changed from outside the panel while it is open.
    if (GameSettings::Instance().revision() != _revision) {
        Refresh();
    }
    using engine::Input;
    const bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
    if (Input::GetKeyDown("escape")) {
        Close();
        return;
    }
    if (Input::GetKeyDown("down") || (Input::GetKeyDown("tab") && !shift)) {
        Focus(_focused + 1);
    } else if (Input::GetKeyDown("up") || (Input::GetKeyDown("tab") && shift)) {
        Focus(_focused - 1);
    }
    // Read after the focus has moved, so Return pressed in the same frame acts on the new place.
    const bool onBack = _focused == rowCount();
    if (Input::GetKeyDown("right")) {
        Change(_focused, +1);
    } else if (Input::GetKeyDown("left")) {
        Change(_focused, -1);
    } else if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter") ||
               Input::GetKeyDown("space")) {
        if (onBack) {
            Close();
            return;
        }
        Change(_focused, +1);
    }
    // The focused row lights up; a row held down by a finger or the mouse shows it is pressed.
    for (int i = 0; i <= rowCount(); ++i) {
        // The loop runs one past the rows, and that last pass takes the Back button.
        engine::Button* button = i < rowCount() ? _widgets[static_cast<size_t>(i)].button.get() : _back.get();
        auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
        if (image) {
            // Pressed wins over focused, so a held row shows the press even when it has the focus.
            image->color = button->isPressed() ? PressColour : (i == _focused ? FocusColour : RowColour);
        }
    }
}

void SettingsPanel::Close() {
    if (_closing) {
        return;
    }
    // Set before the callback runs, so a call to Close from inside it returns at once.
    _closing = true;
    // Given up before the callback, so an Open made from there builds a new panel instead of
    // finding this one.
    Instance.Release(world(), this);
    world().Destroy(&gameObject());
    if (_onClose) {
        // Moved into a local so that the function being run does not depend on the panel's own
        // member staying alive.
        auto onClose = std::move(_onClose);
        onClose();
    }
}

void SettingsPanel::OnDestroy() {
    // Covers a panel destroyed without going through Close.
    Instance.Release(world(), this);
}
