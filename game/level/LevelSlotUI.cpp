/*
 * Shows one level as a button of the selection list and starts that level when clicked. Initialize
 * fills the texts and derives the lock from the best times of this level and the one before;
 * ShowUnlockHint uses that lock, so it must come after. A click stores the level's index and only
 * then asks the loader for the game scene, where LevelController reads it back.
 */
#include "game/level/LevelSlotUI.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "engine/text/Localization.h"
#include "game/host/Terms.h"
#include "game/level/BindClick.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"
#include "game/level/TimeFormat.h"

void LevelSlotUI::Describe(engine::Fields<LevelSlotUI>& f) {
    f.Add("Icon", &LevelSlotUI::Icon)
        .Add("Lock", &LevelSlotUI::Lock)
        .Add("TimeText", &LevelSlotUI::TimeText)
        .Add("DifficultyText", &LevelSlotUI::DifficultyText)
        .Add("LevelNameText", &LevelSlotUI::LevelNameText)
        .Add("SelfButton", &LevelSlotUI::SelfButton)
        .Add("LockText", &LevelSlotUI::LockText)
        .Add("ExtraMark", &LevelSlotUI::ExtraMark);
}

bool LevelSlotUI::IsUnlocked(int index, engine::TimeSpan ownBest, bool isExtraLevel,
                             engine::TimeSpan previousBest) {
    // With a best time at index 2 alone and no extra levels, indices 0, 2 and 3 are open and 1
    // stays locked.
    return index == 0 || ownBest.ticks() > 0 || isExtraLevel || previousBest.ticks() > 0;
}

std::string LevelSlotUI::TimeLabel(engine::TimeSpan best) {
    return best.TotalSeconds() < 1 ? std::string("--:--") : FormatMinutesSeconds(best);
}

void LevelSlotUI::Initialize(const LevelInformation& information, int index) {
    _index = index;
    if (Icon) {
        Icon->sprite = information.Icon;
    }
    if (DifficultyText) {
        DifficultyText->text = engine::Localization::Term(information.Difficulty);
    }
    if (LevelNameText) {
        LevelNameText->text = engine::Localization::Term(information.LevelName);
    }
    // Read before SetUnlocked, which writes it into the time text.
    _time = PlayerData::GetTimeForLevel(index);
    // Keeps a repeated Initialize from binding the click again.
    if (!_bound) {
        BindClick(SelfButton.get(), this, &LevelSlotUI::OnClick);
        _bound = true;
    }
    // The slot keeps its own copy because OnClick later gives the loader a pointer to it.
    _information = information;
    const engine::TimeSpan previous =
        index > 0 ? PlayerData::GetTimeForLevel(index - 1) : engine::TimeSpan::Zero();
    SetUnlocked(IsUnlocked(index, _time, information.IsExtraLevel, previous));
    if (ExtraMark) {
        ExtraMark->text = Terms::Get(Terms::Extra);
        ExtraMark->gameObject().SetActive(information.IsExtraLevel);
    }
}

void LevelSlotUI::ShowUnlockHint(const std::string& levelBefore) {
    if (!LockText) {
        return;
    }
    std::string text = Terms::Get(Terms::UnlockAfter);
    // Only the first placeholder is replaced; a text without one is shown as it stands.
    if (const size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, levelBefore);
    }
    LockText->text = text;
    // An open slot keeps the hint hidden even though its text has been filled in.
    LockText->gameObject().SetActive(!_unlocked);
}

void LevelSlotUI::SetUnlocked(bool unlocked) {
    _unlocked = unlocked;
    if (Lock) {
        Lock->gameObject().SetActive(!unlocked);
    }
    if (SelfButton) {
        SelfButton->interactable = unlocked;
    }
    if (TimeText) {
        TimeText->gameObject().SetActive(unlocked);
        if (unlocked) {
            TimeText->text = TimeLabel(_time);
        }
    }
}

void LevelSlotUI::OnClick() {
    if (!_unlocked) {
        return;
    }
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) {
        // The menu loads the loading scene on its first frame; a click can come before it is up.
        engine::log::Info("Level slot {}: the loader is not ready yet", _index);
        return;
    }
    // A click during a load must not overwrite the stored level, which the game scene being loaded
    // has yet to read.
    if (loader->isLoading()) {
        return;
    }
    PlayerData::SetLevelToStart(_index);
    engine::log::Info("LevelToStart: {}", PlayerData::GetLevelToStart());
    loader->StartLoadScene(MenuScene, GameScene, &_information);
}
