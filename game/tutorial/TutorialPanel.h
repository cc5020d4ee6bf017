#pragma once
// Owns the tutorial's step panels and animates them (fade in, then touches after a second; fade
// out; a pulsing image), and owns the level's TutorialHelper and its timers.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/tutorial/TutorialStep.h"

class TutorialPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "TutorialPanel";
    static void Describe(engine::Fields<TutorialPanel>& f);

    /// Wires each panel's button to close it and builds the level's tutorial.
    void Awake() override;
    /// In keyboard mode, the turn, walk and use panels name the keys instead of the touch controls.
    void Start() override;
    /// In keyboard mode the captured mouse points at nothing: a click anywhere, Return or Space
    /// presses the button of the panel that waits for one.
    void Update() override;
    void OnDestroy() override;

    /// Fades the panel in (1 s, wall time); after 1 s it takes touches or not as asked.
    void ShowPanel(engine::GameObject& panel, bool interactable);
    /// Fades the panel out and switches it off; game time runs again unless another panel
    /// (pause, end of level, death) holds it stopped.
    void HidePanel(engine::GameObject& panel);
    /// Holds the HUD's goal line while the goal panel is up.
    void PointAtGoal(const engine::GameObject& panel, bool shown);
    /// Pulses the panel's image ten times (game time); a panel without one does not pulse.
    void BlinkPanelImage(engine::GameObject& panel);
    void ActivateTutorialStep(TutorialStep& /*step*/) {}
    /// A one-shot timer in game time, dropped with this panel.
    void After(double seconds, std::function<void()> action);

    TutorialHelper* tutorialHelper() const { return _tutorialHelper.get(); }

    std::vector<TutorialStep> TutorialSteps;

  private:
    std::unique_ptr<TutorialHelper> _tutorialHelper;
};
