/*
 * Runs the menu panel. Start prepares the time scale, cursor, consent check, loading scene and
 * button handlers; from then on the handlers do the work. Show and Hide are opposite fades of the
 * same group, and each kills the tween already running so that the last call wins. Continuing a
 * kept game is left to ResumeKeeper, which first says whether there is one and later starts the
 * load.
 */
#include "game/level/MainMenu.h"

#include "game/input/KeyNavigation.h"
#include "game/settings/SettingsPanel.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/serial/Fields.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/level/BindClick.h"
#include "game/level/LevelSelector.h"
#include "game/level/PlayerData.h"
#include "game/level/ResumeKeeper.h"
#include "game/services/GdprPanel.h"

using engine::Ease;
using engine::Tweens;

void MainMenu::Describe(engine::Fields<MainMenu>& f) {
    DescribeSingleton(f);
    f.Add("SelectorMenu", &MainMenu::SelectorMenu)
        .Add("Gdpr", &MainMenu::Gdpr)
        .Add("Group", &MainMenu::Group)
        .Add("PlayButton", &MainMenu::PlayButton)
        .Add("SettingsButton", &MainMenu::SettingsButton)
        .Add("ContinueButton", &MainMenu::ContinueButton)
        .Add("VkButton", &MainMenu::VkButton)
        .Add("FbButton", &MainMenu::FbButton)
        .Add("InstButton", &MainMenu::InstButton)
        .Add("RateButton", &MainMenu::RateButton)
        .Add("VkLink", &MainMenu::VkLink)
        .Add("FbLink", &MainMenu::FbLink)
        .Add("InstLink", &MainMenu::InstLink)
        .Add("RateLink", &MainMenu::RateLink);
}

void MainMenu::Start() {
    world().Get<KeyNavigation>();  // the menu and the level selection answer keys
    // The fades run on game time, so a scale left at 0 would keep the menu from ever appearing.
    engine::Time::SetTimeScale(1);
    engine::Cursor::SetVisible(true);  // the game's keyboard mode hid it
    // An absent key reads as 0 and brings up the consent panel; a stored value above 0 skips it.
    if (Gdpr && engine::EncryptedPlayerPrefs::GetInt(PlayerData::GdprKey, 0) <= 0) {
        Gdpr->Show();  // the menu waits for the consent to call Show()
    } else if (engine::CanvasGroup* group = Group.get()) {
        // The callback runs about 3 s later (1 s delay, 2 s fade), when the group may be gone with
        // its scene, so it holds a Ref and tests it.
        engine::Ref<engine::CanvasGroup> ref(group);
        Tweens::DOFade(group, 1, 2).SetDelay(1).SetEase(Ease::InOutSine).OnComplete([ref] {
            if (ref) {
                ref->interactable = true;
            }
        });
    }
    world().sceneManager().LoadSceneAsync(LoadingSceneName, engine::LoadSceneMode::Additive);
    BindClick(PlayButton.get(), this, &MainMenu::StartGame);
    BindClick(SettingsButton.get(), this, &MainMenu::OpenSettings);
    // Offer also fills the snapshot that Continue needs, so it runs even when there is no button
    // to show.
    const bool canContinue = world().Get<ResumeKeeper>().Offer();
    if (ContinueButton) {
        ContinueButton->gameObject().SetActive(canContinue);
        BindClick(ContinueButton.get(), this, &MainMenu::Continue);
    }
    BindClick(VkButton.get(), this, &MainMenu::OnVkClick);
    BindClick(FbButton.get(), this, &MainMenu::OnFbClick);
    BindClick(InstButton.get(), this, &MainMenu::OnInstClick);
    BindClick(RateButton.get(), this, &MainMenu::OnRateClick);
}

void MainMenu::StartGame() {
    if (SelectorMenu) {
        SelectorMenu->ShowPanel();
    }
    Hide();
}

void MainMenu::Continue() {
    // The menu stays up when no load was started, for example because the loader is busy.
    if (world().Get<ResumeKeeper>().Continue()) {
        Hide();
    }
}

void MainMenu::Show() {
    if (!Group) {
        return;
    }
    // Stops the delayed fade from Start or a Hide still under way, which would go on changing the
    // same alpha.
    Tweens::Kill(Group.get());
    Group->interactable = true;
    Tweens::DOFade(Group.get(), 1, 2).SetEase(Ease::InOutSine);
}

void MainMenu::Hide() {
    if (!Group) {
        return;
    }
    Tweens::Kill(Group.get());
    // Input goes off before the fade, so a second tap during the 0.5 s starts nothing.
    Group->interactable = false;
    Tweens::DOFade(Group.get(), 0, 0.5f).SetEase(Ease::InOutSine);
}

void MainMenu::OnVkClick() {
    engine::LinkOpener::OpenURL(VkLink);
}
void MainMenu::OnFbClick() {
    engine::LinkOpener::OpenURL(FbLink);
}
void MainMenu::OnInstClick() {
    engine::LinkOpener::OpenURL(InstLink);
}
void MainMenu::OnRateClick() {
    engine::LinkOpener::OpenURL(RateLink);
}

void MainMenu::OpenSettings() {
    SettingsPanel::Open();
}
