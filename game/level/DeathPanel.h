#pragma once
// The death panel: stops the game and offers a restart of the level or the main menu; either
// button acts once.

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class DebriefPanel;

class DeathPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "DeathPanel";
    static inline engine::WorldInstance<DeathPanel> Instance;
    static void Describe(engine::Fields<DeathPanel>& f);

    void Awake() override { Instance = this; }
    void Start() override;

    /// Shows the panel (1 s fade on the wall clock) and stops game time.
    void Show();
    void Restart();
    void ToMainMenu();
    /// "What happened": the debrief over the panel.
    void ShowDebrief();

    bool isShown() const { return _shown; }

    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> MainMenuButton;
    /// Opens the debrief; hidden when the player switched the debrief off. Both may be missing.
    engine::Ref<engine::Button> DebriefButton;
    engine::Ref<DebriefPanel> Debrief;

  private:
    /// True the first time: the panel's buttons act once.
    bool Act();

    engine::Ref<engine::CanvasGroup> _group;
    bool _shown = false;
    bool _acted = false;
};
