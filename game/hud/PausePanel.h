#pragma once
// The pause screen: stops game time, shows the current goal, and offers resume, a hint and the
// way back to the main menu. The window's pause requests (Escape, focus loss, going to the
// background) open it while a level runs; Escape closes it again. Its own fades ignore the
// time scale. In keyboard mode it gives the mouse back while shown and captures it on resume.
// Place it active in the HUD: it listens from its creation and hides itself on its first frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
enum class PauseReason;
}  // namespace engine

class PausePanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "PausePanel";
    /// The live panel; reads null once its scene is gone. Callers skip a missing one.
    static inline engine::WorldInstance<PausePanel> Instance;
    static void Describe(engine::Fields<PausePanel>& f);

    void Awake() override;
    /// Hides the panel and binds its buttons.
    void Start() override;

    /// Stops game time and fades the panel in over 0.6 s (wall time).
    void Show();
    /// Fades the panel out over 0.6 s (wall time), then deactivates it; touches pass at once.
    /// Leaves the time scale alone.
    void Hide();
    /// Hide, then game time runs again.
    void Resume();
    /// Leaves the level for the main menu; game time stays stopped until the menu starts it.
    void ToMainMenu();

    /// Shown or fading in (not hidden or fading out).
    bool isShown() const { return _shown; }

    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> MainMenuButton;
    engine::Ref<engine::Button> HintButton;
    /// Opens the settings over the paused game (optional).
    engine::Ref<engine::Button> SettingsButton;
    engine::Ref<engine::Text> GoalText;

  private:
    void OnDestroy() override;
    void OnButtonHint();
    void OnPauseRequest(engine::PauseReason reason);
    void FindGroup();
    /// The current quest's description, or the open exit's text once every quest is done.
    void ShowCurrentGoal();
    void SetCursorCaptured(bool captured);

    engine::Ref<engine::CanvasGroup> _group;
    bool _shown = false;
    bool _subscribed = false;
    int _pauseRequestHandle = 0;
    int _resumeListener = 0;
    int _menuListener = 0;
    int _hintListener = 0;
    int _settingsListener = 0;
};
