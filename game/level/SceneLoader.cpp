/*
 * Runs a scene load behind a panel while game time is stopped, then waits for the player to
 * continue. StartLoadScene resets the panel, starts the load and subscribes to its completion,
 * which leads to OnLoadComplete or OnLoadFailed; after a success, Hide closes the panel and
 * restarts time. Because the time scale is 0 meanwhile, the panel's tweens and the icon's timer
 * run on unscaled time. A completion counts only while _loadOperation still points at its
 * operation, so ClearDisposable also makes a pending load's result be ignored.
 */
#include "game/level/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"
#include "game/input/InputSystem.h"
#include "game/input/KeyNavigation.h"
#include "game/level/BindClick.h"

using engine::Ease;
using engine::Tweens;

namespace {
// Where a failed load falls back to; OnLoadFailed also compares against it so that a failed menu
// load does not ask for the menu again.
const char* const MenuScene = "Menu";
}

// Registers the panel's references and settings by name. The running state (_disposable,
// _loadOperation, _isLoading) is left out.
void SceneLoader::Describe(engine::Fields<SceneLoader>& f) {
    f.Add("Header", &SceneLoader::Header)
        .Add("Description", &SceneLoader::Description)
        .Add("LoadingText", &SceneLoader::LoadingText)
        .Add("TapToContinue", &SceneLoader::TapToContinue)
        .Add("LoadingIcon", &SceneLoader::LoadingIcon)
        .Add("LoadingBack", &SceneLoader::LoadingBack)
        .Add("Group", &SceneLoader::Group)
        .Add("ContinueButton", &SceneLoader::ContinueButton)
        .Add("BackSprites", &SceneLoader::BackSprites)
        .Add("_rotateInterval", &SceneLoader::_rotateInterval);
}

void SceneLoader::Start() {
    world().Get<KeyNavigation>();  // Enter continues from the loading panel
    // A second loader removes itself before it binds the button or touches the panel, so the first
    // one keeps its state and any load under way.
    if (SceneLoader* existing = Instance.in(world()); existing && existing != this) {
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(gameObject());
    Instance = this;
    BindClick(ContinueButton.get(), this, &SceneLoader::Hide);
    if (Group) {
        // Starting from alpha 0 lets the first StartLoadScene fade the panel in rather than show
        // it at once.
        Group->alpha = 0;
        Group->gameObject().SetActive(false);
    }
}

void SceneLoader::OnDestroy() {
    ClearDisposable();
    Instance.Release(world(), this);
}

// Ends the icon's turning and forgets the pending operation. It does not touch _isLoading, which
// the callers manage themselves.
void SceneLoader::ClearDisposable() {
    _disposable.Clear();
    _loadOperation.reset();
}

// Stops what an earlier load may have left running on the panel: the group's fade, the icon's
// delayed fade, the endless pulse of the tap text and the description still being typed.
void SceneLoader::KillPanelTweens() {
    // An earlier load's delayed icon fade would otherwise clear this load's subscriptions.
    for (const engine::Object* target : {static_cast<const engine::Object*>(Group.get()),
                                         static_cast<const engine::Object*>(LoadingIcon.get()),
                                         static_cast<const engine::Object*>(TapToContinue.get()),
                                         static_cast<const engine::Object*>(Description.get())}) {
        if (target) {
            Tweens::Kill(target);
        }
    }
}

void SceneLoader::StartLoadScene(const std::string& prevScene, const std::string& sceneToLoad,
                                 const LevelInformation* levelInfo) {
    if (_isLoading) {
        return;
    }
    engine::Time::SetTimeScale(0);

    ClearDisposable();
    KillPanelTweens();
    if (LoadingIcon) {
        // The last completed load faded the icon to alpha 0; white makes it opaque again.
        LoadingIcon->color = engine::Color::White();
    }
    if (Group) {
        Group->interactable = true;
        Group->blocksRaycasts = true;
        Tweens::DOFade(Group.get(), 1, 0.5f).SetEase(Ease::OutSine).SetUpdate(true);
    }
    if (TapToContinue) {
        TapToContinue->gameObject().SetActive(false);
    }
    if (Group) {
        Group->gameObject().SetActive(true);
    }
    if (ContinueButton) {
        // Stays off until OnLoadComplete, so a click cannot run Hide and restart time in the
        // middle of the load.
        ContinueButton->interactable = false;
    }
    if (LoadingText) {
        LoadingText->text = engine::Localization::Term(Terms::Loading);
    }

    if (Header) {
        Header->text = levelInfo ? engine::Localization::Term(levelInfo->LevelName) : std::string();
    }
    if (Description) {
        // Emptied even without level information, so the previous level's description does not
        // linger; otherwise the text is typed out over 4 seconds.
        Description->text.clear();
        if (levelInfo) {
            Tweens::DOText(Description.get(), engine::Localization::Term(levelInfo->Description), 4)
                .SetEase(Ease::Linear)
                .SetUpdate(true);
        }
    }

    auto& scenes = world().sceneManager();
    if (!prevScene.empty()) {
        scenes.UnloadSceneAsync(prevScene);
    }
    PickRandomBack();

    engine::Ref<SceneLoader> self(this);
    // Each firing turns the icon by the same fixed step, so its speed follows how often the timer
    // fires, not the time elapsed.
    _disposable.Add(engine::Timers::Current().Every(
        engine::TimeSpan::FromTicks(_rotateInterval),
        [self] {
            if (self && self->LoadingIcon) {
                engine::Transform& icon = self->LoadingIcon->transform();
                icon.SetLocalRotation(icon.localRotation() * engine::math::AngleAxis(2, engine::vec3::back));
            }
        },
        engine::TimerClock::Unscaled, this));

    _loadOperation = scenes.LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Additive);
    // The name is captured by value because the caller's string may be gone by the time the load
    // completes.
    _loadOperation->OnCompleted([self, name = sceneToLoad](engine::AsyncOperation& op) {
        SceneLoader* loader = self.get();
        // Cleared (a later load, or the loader gone): this completion no longer counts.
        if (!loader || loader->_loadOperation.get() != &op) {
            return;
        }
        // OnLoadComplete drops the subscription this lambda belongs to: keep what is needed first.
        const int handle = op.sceneHandle();
        if (!op.succeeded()) {
            loader->OnLoadFailed(name);
            return;
        }
        engine::log::Info("loaded");
        engine::SceneManager& manager = loader->world().sceneManager();
        loader->OnLoadComplete();
        // By handle: on a restart the scene going away has the same name.
        manager.SetActiveScene(manager.GetSceneByHandle(handle));
    });
    _isLoading = true;
}

void SceneLoader::OnLoadComplete() {
    _isLoading = false;
    // The icon stops turning here, and stands still until its fade begins.
    ClearDisposable();

    if (LoadingIcon) {
        engine::Ref<SceneLoader> self(this);
        // The fade ends 2.5 seconds after the load: 1.5 of delay and 1 of fading.
        Tweens::DOFade(LoadingIcon.get(), 0, 1)
            .SetDelay(1.5f)
            .SetEase(Ease::OutSine)
            .SetUpdate(true)
            .OnComplete([self] {
                if (self) {
                    self->ClearDisposable();
                }
            });
    }
    if (ContinueButton) {
        ContinueButton->interactable = true;
    }
    if (LoadingText) {
        LoadingText->text = engine::Localization::Term(Terms::Complete);
    }
    if (TapToContinue) {
        // Keyboard players are told the key, touch players the tap.
        if (auto* label = TapToContinue->GetComponent<LocalizedText>()) {
            const auto& input = InputSpace::InputSystem::Instance();
            // A forced input type wins over the detected one.
            const bool keys =
                input.forcedInputType().value_or(input.InputType()) == InputSpace::InputType::Standalone;
            label->Term = keys ? Terms::TapToContinueKeys : Terms::Taptocontinue;
        }
        // Back to full alpha first, since an earlier pulse may have been killed anywhere between 1
        // and 0.2. The new one takes a second each way and repeats until killed by Hide or the
        // next load.
        TapToContinue->color = engine::Color::White();
        TapToContinue->gameObject().SetActive(true);
        Tweens::DOFade(TapToContinue.get(), 0.2f, 1)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(Ease::InOutSine)
            .SetUpdate(true);
    }
}

void SceneLoader::OnLoadFailed(const std::string& sceneToLoad) {
    // The scene manager has logged the error naming the scene; a player must not be left on a
    // panel that never completes.
    _isLoading = false;
    ClearDisposable();
    KillPanelTweens();
    if (Group) {
        // The panel vanishes at once here, without the half-second fade that Hide uses.
        Group->alpha = 0;
        Group->interactable = false;
        Group->blocksRaycasts = false;
        Group->gameObject().SetActive(false);
    }
    if (sceneToLoad != MenuScene) {
        engine::log::Warn("Back to {} after the failed load of {}", MenuScene, sceneToLoad);
        LoadSingleLevel(MenuScene);
    } else {
        // No other load follows in this case, so the clock stopped by StartLoadScene is restarted
        // here.
        engine::Time::SetTimeScale(1);
    }
}

// Leaves _isLoading alone and subscribes to nothing, so neither OnLoadComplete nor OnLoadFailed
// runs for this load.
void SceneLoader::LoadSingleLevel(const std::string& sceneToLoad) {
    world().sceneManager().LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Single);
}

void SceneLoader::Hide() {
    if (Group) {
        Group->interactable = false;
        Group->blocksRaycasts = false;
        // A fade-in still running would pull the alpha up against the fade-out, so it is killed
        // first. The group's object stays active at alpha 0; with raycasts off it no longer blocks
        // clicks.
        Tweens::Kill(Group.get());
        Tweens::DOFade(Group.get(), 0, 0.5f).SetEase(Ease::OutSine).SetUpdate(true);
    }
    // Play resumes immediately, while the panel is still fading.
    engine::Time::SetTimeScale(1);
    if (TapToContinue) {
        Tweens::Kill(TapToContinue.get());
    }
}

void SceneLoader::PickRandomBack() {
    if (!LoadingBack || BackSprites.empty()) {
        return;
    }
    // Relies on the upper bound being exclusive: with three sprites, Range(0, 3) has to give 0, 1
    // or 2.
    LoadingBack->sprite =
        BackSprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(BackSprites.size())))];
}
