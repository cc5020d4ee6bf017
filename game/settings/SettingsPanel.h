#pragma once
// The settings panel, opened from the main menu and the pause panel over whatever is shown.
// Each row shows one setting and its value; a tap (or Enter) steps the value forward, the
// small arrow (or Left) steps it back, Up, Down and Tab move between rows, Escape closes.
// Every change is stored and applied at once.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldInstance.h"
#include "game/settings/GameSettings.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

class SettingsPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "SettingsPanel";
    static constexpr int SortingOrder = 60;  ///< above every other panel
    /// The open panel; null while none is.
    static inline engine::WorldInstance<SettingsPanel> Instance;

    /// Opens the panel in the active scene (or returns the open one); `onClose` runs when it closes.
    static SettingsPanel* Open(std::function<void()> onClose = {});
    static bool IsOpen() { return Instance.get() != nullptr; }

    /// One setting: its label's term, how its value reads, and a step forward (+1) or back (-1).
    struct Row {
        const char* term;
        std::function<std::string(const SettingsValues&)> show;
        std::function<void(SettingsValues&, int)> step;
    };
    /// The rows shown, in order; another switch is one more entry here.
    static std::vector<Row> Rows();

    void Update() override;
    void OnDestroy() override;

    void Close();
    /// Steps the row's value (+1 forward, -1 back), stores and applies it.
    void Change(int row, int direction);
    void Focus(int row);
    int focused() const { return _focused; }
    int rowCount() const { return static_cast<int>(_rows.size()); }
    /// The row's button and value text (layout tests, window tests).
    engine::Button* rowButton(int row) const;
    engine::Text* rowValue(int row) const;
    engine::Button* backButton() const { return _back.get(); }
    engine::Transform* content() const;

  private:
    struct Widgets {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> label, value;
    };
    void Build();
    void Refresh();

    std::vector<Row> _rows;
    std::vector<Widgets> _widgets;
    engine::Ref<engine::Button> _back;
    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::Text> _title;
    std::function<void()> _onClose;
    int _focused = 0;
    int _revision = -1;
    bool _closing = false;
};
