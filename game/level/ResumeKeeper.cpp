/*
 * Carries a snapshot between the disk and the running level, driven mainly by OnPhase at the end
 * of each frame. In the menu, Offer reads the file and Continue marks the result as pending and
 * starts the load. Attach then takes on the new level, and PutBack restores the snapshot once the
 * level has been up for a few frames. While a snapshot is pending Write refuses, so the level
 * being loaded cannot overwrite the kept one.
 */
#include "game/level/ResumeKeeper.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PauseRequest.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"
#include "engine/serial/Assets.h"
#include "engine/time/Time.h"
#include "game/hud/PausePanel.h"
#include "game/level/DirectStart.h"
#include "game/level/LevelController.h"
#include "game/level/LevelDataUI.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/PlayerOptions.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"

ResumeKeeper::ResumeKeeper(engine::World& world) : _world(world) {
    _pauseHandle = world.Get<engine::PauseRequest>().Subscribe(
        [this](engine::PauseReason reason) { OnPauseRequest(reason); });
}

ResumeKeeper::~ResumeKeeper() {
    // The handler captures this, so the subscription must end with the keeper; when the pause
    // system is no longer found there is nothing to cancel.
    if (auto* requests = _world.Find<engine::PauseRequest>()) {
        requests->Unsubscribe(_pauseHandle);
    }
}

std::filesystem::path ResumeKeeper::file() const {
    const std::filesystem::path dir = engine::DataDirectory::For(_world);
    // An empty path stands for a missing data folder; appending the file name would hide that from
    // the callers, which test for it.
    return dir.empty() ? dir : dir / FileName;
}

bool ResumeKeeper::Offer() {
    // Cleared first, so a failed read cannot leave an earlier offer for Continue to pick up.
    _offered.reset();
    const std::filesystem::path path = file();
    if (path.empty() || !PlayerOptions::IsResumeOn()) {
        return false;
    }
    auto data = _world.Get<engine::Assets>().Load<LevelDataUI>(LevelDataPath);
    ResumeSnapshot read;
    bool found = false;
    engine::SafeFile::ReadState(path, "resume", "the game starts without it", [&](const std::string& text) {
        ResumeSnapshot s = ResumeSnapshot::FromJson(nlohmann::json::parse(text));
        // Parse errors, the checks in FromJson and this one all leave by exception, so ReadState
        // has a single way to learn that the file is bad.
        if (s.scene != LevelSlotUI::GameScene || !data || !data->Find(s.level)) {
            throw std::runtime_error("level " + std::to_string(s.level) + " of " + s.scene +
                                     " is not in this game");
        }
        read = std::move(s);
        found = true;
        return std::string();
    });
    if (found) {
        _offered = std::move(read);
    }
    return found;
}

bool ResumeKeeper::Continue() {
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!_offered || !loader || loader->isLoading()) {
        return false;
    }
    auto data = _world.Get<engine::Assets>().Load<LevelDataUI>(LevelDataPath);
    const LevelInformation* info = data ? data->Find(_offered->level) : nullptr;
    // Stored before the load starts, because the game scene takes its level from this key.
    PlayerData::SetLevelToStart(_offered->level);
    engine::log::Info("resume: continuing level {} at {:.0f} s", _offered->level, _offered->levelClock);
    _pending = _offered;
    loader->StartLoadScene(LevelSlotUI::MenuScene, LevelSlotUI::GameScene, info);
    return true;
}

bool ResumeKeeper::Write() {
    if (!_level || _pending || _ended || !PlayerOptions::IsResumeOn()) {
        return false;
    }
    // A pause request and the pause panel it opens are one pause.
    if (engine::Time::frameCount() == _lastWriteFrame) {
        return true;
    }
    ResumeSnapshot s;
    if (!CaptureSnapshot(_world, *_completed, s)) {
        return false;
    }
    const std::filesystem::path path = file();
    std::string error;
    if (path.empty() || !engine::DataDirectory::Ensure(path.parent_path(), error) ||
        !engine::SafeFile::WriteAtomically(path, s.ToJson().dump(1), error)) {
        engine::log::Warn("resume: the snapshot could not be written: {}",
                          error.empty() ? "no data folder" : error);
        return false;
    }
    // Set only after a successful write, so a failed one can be tried again within the same frame.
    _lastWriteFrame = engine::Time::frameCount();
    engine::log::Info("resume: snapshot of level {} written at {:.1f} s", s.level, s.levelClock);
    return true;
}

void ResumeKeeper::Remove() {
    const std::filesystem::path path = file();
    std::error_code ec;
    // With an error_code, remove returns false instead of throwing when the file is absent or
    // cannot be deleted.
    if (!path.empty() && std::filesystem::remove(path, ec)) {
        engine::log::Info("resume: snapshot removed");
    }
}

void ResumeKeeper::OnPauseRequest(engine::PauseReason) {
    // A phone may kill a game in the background at any moment: keep it whatever panel shows.
    Write();
}

void ResumeKeeper::Attach(LevelController& level) {
    _level = &level;
    _ended = false;
    _pausedLastFrame = false;
    // The handlers below hold this list weakly, so those of an earlier level find nothing to add
    // to once it is replaced.
    _completed = std::make_shared<std::vector<SnapshotObject>>();
    if (LevelGoal* goal = level.GetCurrentLevelGoal()) {
        std::weak_ptr<std::vector<SnapshotObject>> order = _completed;
        // The list keeps the order of completions for the restore to replay. The handlers are in
        // place before PutBack runs, so replayed completions are recorded again and the next
        // snapshot has them too.
        for (QuestObject* q : goal->gameObject().GetComponentsInChildren<QuestObject>(true)) {
            engine::Ref<QuestObject> quest(q);
            q->AddOnComplete([order, quest] {
                if (auto list = order.lock(); list && quest) {
                    list->push_back(NameOf(quest->gameObject()));
                }
            });
        }
    }
    // The file stays on disk during a continue, so a game killed while loading can be offered
    // again.
    if (_pending) {
        _waitFrames = 0;
        return;
    }
    // A level started afresh replaces whatever was kept.
    Remove();
}

bool ResumeKeeper::LevelIsUp() const {
    SceneLoader* loader = SceneLoader::Instance.get();
    return loader && !loader->isLoading() &&
           (!loader->ContinueButton || loader->ContinueButton->interactable) && Character::Instance;
}

void ResumeKeeper::PutBack() {
    // Moved out and cleared before the restore, because the Write at the end refuses while a
    // snapshot is pending.
    ResumeSnapshot s = std::move(*_pending);
    _pending.reset();
    if (SceneLoader* loader = SceneLoader::Instance.get()) {
        loader->Hide();  // Continue was the tap
    }
    const int skipped = RestoreSnapshot(_world, s);
    if (PausePanel* pause = PausePanel::Instance.get()) {
        pause->Show();
    }
    engine::log::Info("resume: level {} put back at {:.1f} s{}, paused", s.level, s.levelClock,
                      skipped ? " (" + std::to_string(skipped) + " parts did not fit)" : std::string());
    // Marks the panel shown above as already seen, so the next frame does not write again for it.
    _pausedLastFrame = true;
    Write();
}

void ResumeKeeper::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::EndOfFrame) {
        return;
    }
    // Waits until both the menu and the loader exist, then tries once, whatever the outcome.
    if (_autoContinue && MainMenu::Instance && SceneLoader::Instance) {
        _autoContinue = false;
        if (!Offer() || !Continue()) {
            engine::log::Warn("resume: there is no game to continue");
        }
    }
    LevelController* level = LevelController::Instance.get();
    // A level is attached once, and only when its goal is known, since Attach collects the quests
    // from that goal.
    if (level && level != _level.get() && level->GetCurrentLevelGoal()) {
        Attach(*level);
    }
    if (!_level) {
        return;
    }
    // Frames count only while the level is up: from 0, the third such frame makes the counter 3
    // and triggers the restore.
    if (_pending) {
        // The level places everything on its first frames; let the spawned traps start too.
        if (LevelIsUp() && ++_waitFrames > 2) {
            PutBack();
        }
        return;
    }
    Character* character = Character::Instance.get();
    // The flag makes the removal happen once and keeps Write refusing until another level is
    // attached.
    if (!_ended && (_level->isLevelCompleted() || (character && character->isDead()))) {
        _ended = true;
        Remove();
        return;
    }
    PausePanel* pause = PausePanel::Instance.get();
    const bool paused = pause && pause->isShown();
    // Only the change to shown writes; a panel left open for 600 frames costs one write.
    if (paused && !_pausedLastFrame) {
        Write();
    }
    _pausedLastFrame = paused;
}
