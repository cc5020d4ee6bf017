#pragma once
// The loading panel and the scene changes behind it. Lives in "LoadingScene" and survives every
// later scene change; only the first loader lives (the menu loads that scene each time it opens).
// While it loads, game time stands still; the player's tap on the finished panel restarts it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldInstance.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/DisposableSet.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelInformation.h"

class SceneLoader : public engine::Component {
  public:
    static constexpr const char* TypeName = "SceneLoader";
    /// The live loader; null until the loading scene's loader has had its first frame.
    static inline engine::WorldInstance<SceneLoader> Instance;
    static void Describe(engine::Fields<SceneLoader>& f);

    void Start() override;
    void OnDestroy() override;

    /// Freezes the game, shows the panel with `levelInfo` (may be null), unloads `prevScene`
    /// (empty: nothing) and loads `sceneToLoad` beside the loading scene. Ignored while loading.
    void StartLoadScene(const std::string& prevScene, const std::string& sceneToLoad,
                        const LevelInformation* levelInfo);
    /// Replaces every loaded scene (but the kept objects) with `sceneToLoad`; no panel.
    void LoadSingleLevel(const std::string& sceneToLoad);
    /// The player's tap: closes the panel and restarts game time.
    void Hide();
    /// A random picture of BackSprites behind the panel; none when the list is empty.
    void PickRandomBack();

    bool isLoading() const { return _isLoading; }

    engine::Ref<engine::Text> Header;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> LoadingText;
    engine::Ref<engine::Text> TapToContinue;
    engine::Ref<engine::Image> LoadingIcon;
    engine::Ref<engine::Image> LoadingBack;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::Button> ContinueButton;
    std::vector<std::shared_ptr<const engine::Sprite>> BackSprites;
    /// Icon turn period, ticks of 100 ns (in effect every frame).
    int _rotateInterval = 2;

  private:
    void OnLoadComplete();
    void OnLoadFailed(const std::string& sceneToLoad);
    void KillPanelTweens();
    void ClearDisposable();

    engine::DisposableSet _disposable;
    // The pending load's completion counts only while it is this one; clearing drops it.
    std::shared_ptr<engine::AsyncOperation> _loadOperation;
    bool _isLoading = false;
};
