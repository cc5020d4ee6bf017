#pragma once
// The menu scene's own panel: restarts game time, fades in, loads the loading scene beside
// itself, and opens the level selection and the four outside links.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/host/SingletonBehaviour.h"

class GdprPanel;
class LevelSelector;

class MainMenu : public SingletonBehaviour<MainMenu> {
  public:
    static constexpr const char* TypeName = "MainMenu";
    static constexpr const char* LoadingSceneName = "LoadingScene";
    static void Describe(engine::Fields<MainMenu>& f);

    void Start() override;

    /// Opens the level selection and hides the menu.
    void StartGame();
    /// Back into the level the game was killed in (shown only when a snapshot is kept).
    void Continue();
    /// Fades the menu in (2 s, game time) and lets it take touches.
    void Show();
    /// Fades the menu out (0.5 s, game time); it takes no touches from now.
    void Hide();
    void OnVkClick();
    void OnFbClick();
    void OnInstClick();
    void OnRateClick();
    /// Opens the settings panel over the menu; the menu takes input again when it closes.
    void OpenSettings();

    engine::Ref<LevelSelector> SelectorMenu;
    /// The consent panel a first start shows instead of the menu.
    engine::Ref<GdprPanel> Gdpr;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::Button> PlayButton;
    /// Shown when a killed game can be continued; may be missing.
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> VkButton;
    engine::Ref<engine::Button> FbButton;
    engine::Ref<engine::Button> InstButton;
    engine::Ref<engine::Button> RateButton;
    /// Opens the settings panel (optional).
    engine::Ref<engine::Button> SettingsButton;
    /// The buttons' outside links (http or https; anything else is refused when opened).
    std::string VkLink;
    std::string FbLink;
    std::string InstLink;
    std::string RateLink;
};
