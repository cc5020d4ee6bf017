#pragma once
// The in-game HUD and the facade through which the game shows short messages and overlays:
// the goal line, the door-open text, the ear icon, the blood overlay, the shared progress bar,
// the pause and hint buttons. Its fades run in game time, so they stand still while paused.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ProgressBar;

class MainGamePanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "MainGamePanel";
    /// The live panel; reads null once its scene is gone. Callers skip a missing one.
    static inline engine::WorldInstance<MainGamePanel> Instance;
    static void Describe(engine::Fields<MainGamePanel>& f);

    /// Standard hold time of the blood overlay on a wound or a trap, seconds.
    static constexpr float _bloodDuration = 0.7f;

    void Awake() override;
    /// Hides the door text and binds the pause and hint buttons.
    void Start() override;
    /// Hides the HUD while a panel that holds the game (pause, settings, end, death) is up.
    void LateUpdate() override;
    bool hiddenByPanel() const { return _hiddenByPanel; }

    /// Shows `text` on the goal line: fades in over 0.5 s, holds 2 s, fades out over 0.5 s.
    /// A new message replaces the old one at once and restarts the timing.
    void ShowGoalText(const std::string& text);
    /// Shows the door-open text: fades in, holds 5 s, fades out, gone 6 s after the call.
    void ShowDoorOpenText();
    /// Keeps the goal line fully shown while held (a tutorial panel points at it); on release
    /// it stays its usual time, then fades.
    void HoldGoalText(bool held);
    /// The first long interaction ever (stored): tells how it works, tap then keep looking.
    void ExplainLongInteraction();
    static constexpr const char* LongInteractionExplainedKey = "LongInteractionExplained";
    /// Blinks the ear icon for 2.7 s; overlapping blinks animate the same opacity together.
    void ShowEar();
    /// Flashes the blood overlay in over 0.1 s, holds it `duration` s (game time), fades it out
    /// over 1.7 s.
    void ShowBlood(float duration);
    /// Opens the pause panel.
    void ShowPausePanel();
    /// Shows the quest hint, then runs `withAction`.
    void ShowTip(const std::function<void()>& withAction);

    engine::Ref<engine::Text> GoalText;
    engine::Ref<engine::Image> EarImage;
    engine::Ref<engine::Image> BloodImage;
    engine::Ref<engine::Text> DoorIsOpen;
    /// The shared bar; long interactions and traps fetch it here.
    engine::Ref<ProgressBar> ProgressBarImage;
    engine::Ref<engine::Button> PauseButton;
    engine::Ref<engine::Button> HintButton;
    /// Fade time of the goal and door texts, seconds.
    float _fadeDuration = 0.5f;

  private:
    void OnDestroy() override;
    static bool GameHeldByPanel();
    bool _hiddenByPanel = false;
    int _goalFontBase = 0;
    float _textSize = 0;

    int _pauseListener = 0;
    int _hintListener = 0;
};
