/*
 * Plays the game frame by frame: BeforeStep looks at what is on screen, hands the frame to one
 * handler (loading panel, menu or level), then flushes the fingers and advances the bot's clock.
 * The handlers share _phase, _current and the two start times, and _done decides which level comes
 * next. The menu starts a level, the loading panel's tap starts its play clock, the pilot plays
 * it, and the end panel records it. Finish latches the result, after which further frames only
 * keep the fingers lifted.
 */
#include "autoplay/AutoplayDriver.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"

namespace autoplay {

namespace {
// With no active scene the name is empty, which never equals "Menu", so BeforeStep goes on to look
// for a player.
std::string ActiveSceneName(engine::World& world) {
    engine::Scene* scene = world.sceneManager().GetActiveScene();
    return scene ? scene->name() : std::string();
}
// The panel counts only while it is active, blocks raycasts and is interactable. A panel that is
// present but not taking touches leaves the frame to the menu or level handler.
bool LoadingPanelUp() {
    SceneLoader* loader = SceneLoader::Instance.get();
    return loader && loader->Group && loader->Group->gameObject().activeInHierarchy() &&
           loader->Group->blocksRaycasts && loader->Group->interactable;
}
}  // namespace

// Members are built in declaration order, so _fingers exists before the two pilots that receive
// it. The seed is read from _options because the options parameter has already been moved from.
AutoplayDriver::AutoplayDriver(engine::World& world, AutoplayOptions options, AutoplayLog& log)
    : _world(world),
      _options(std::move(options)),
      _log(log),
      _fingers(world.Get<engine::InputState>()),
      _menu(_fingers, log),
      _pilot(_fingers, log, _options.seed),
      _wallStart(std::chrono::steady_clock::now()) {
    if (_options.ghostMode) {
        _menu.WantGhostMode(*_options.ghostMode);
    }
}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::BeforeStep(float dt) {
    // The clock stops here too, so the total in the summary does not grow after the run has ended.
    if (_result != AutoplayResult::Running) {
        _fingers.LiftAll();
        _fingers.Flush();
        return;
    }
    _world.MakeCurrent();
    // Tested before any handler, so a stall in the menu or on the loading panel also ends the run.
    // With a limit of 1200 and a level asked for at 30 s, the first frame past 1230 s times out.
    if (_seconds - _levelStartedAt > _options.timeoutGameSeconds) {
        Finish(AutoplayResult::TimedOut,
               fmt::format("timed out after {:.0f} s without finishing level {}", _options.timeoutGameSeconds,
                           _current >= 0 ? _current + 1 : 1));
    } else if (LoadingPanelUp()) {
        TickLoading();
    } else if (ActiveSceneName(_world) == "Menu") {
        TickMenu();
    } else if (Character::Instance) {
        TickLevel(dt);
    }
    _fingers.Flush();
    // Added last, so everything logged or recorded in this frame carries the time before the step.
    _seconds += dt;
}

void AutoplayDriver::TickMenu() {
    // Forgetting the player makes the next one seen in TickLevel count as new, which restarts the
    // pilot.
    _character = nullptr;
    _fingers.StopMoving();
    _fingers.StopLooking();
    const int wanted = NextWanted();
    if (wanted == -2) {
        Finish(AutoplayResult::Completed, "");
        return;
    }
    // Tick is called each frame until it reports a level chosen; a non-empty failure text ends the
    // run instead.
    if (_menu.Tick(_world, _seconds, wanted)) {
        _current = _menu.chosen();
        _levelStartedAt = _seconds;
        _phase = Phase::Loading;
    } else if (!_menu.failure().empty()) {
        Finish(AutoplayResult::Failed, _menu.failure());
    }
}

void AutoplayDriver::TickLoading() {
    _fingers.StopMoving();
    _fingers.StopLooking();
    if (_menu.PassLoadingPanel(_seconds)) {
        _playStartedAt = _seconds;
        _wallStart = std::chrono::steady_clock::now();
        _phase = Phase::Level;
    }
}

void AutoplayDriver::TickLevel(float dt) {
    Character* character = Character::Instance.get();
    LevelController* controller = LevelController::Instance.get();
    // A different Character object marks a freshly started level, so the pilot is set up once per
    // player, not once per frame.
    if (character != _character.get()) {
        _character = character;
        _pilot.Begin(_world, _seconds, _menu.ghostMode());
        if (controller) {
            const int level = controller->CurrentLevel();
            // A level picked in the menu already has its start time, so its loading counts towards
            // the timeout. One reached through the end panel has a new index and gets a fresh
            // allowance here.
            if (level != _current) {
                _levelStartedAt = _seconds;
            }
            _current = level;
            _log.Event(_seconds, fmt::format("level {}: started", _current + 1));
        }
        // If TickLoading already saw the panel's tap, the phase is Level and its start times
        // stand; otherwise play is timed from this first frame.
        if (_phase != Phase::Level) {
            _playStartedAt = _seconds;
            _wallStart = std::chrono::steady_clock::now();
        }
        _phase = Phase::Level;
    }
    // Comes before the death check, so a level whose end panel is up counts as completed.
    if (EndLevelPanel* end = EndLevelPanel::Instance.get(); end && end->isShown()) {
        TickEndPanel();
        return;
    }
    // Either sign of death is enough. Finish ends the run here, so a death adds exactly one record
    // and no later level is tried.
    if (DeathPanel* death = DeathPanel::Instance.get(); (death && death->isShown()) || character->isDead()) {
        _fingers.LiftAll();
        LevelRecord record;
        record.level = _current;
        record.gameSeconds = _seconds - _playStartedAt;
        record.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
        _records.push_back(record);
        _log.Event(_seconds, fmt::format("death: the monster killed the player in level {}", _current + 1));
        Finish(AutoplayResult::Died, fmt::format("died in level {}", _current + 1));
        return;
    }
    // A level the run does not want (the end panel moved on to it): back to the menu.
    if (!Wanted(_current)) {
        _fingers.LiftAll();
        PausePanel* pause = PausePanel::Instance.get();
        MainGamePanel* panel = MainGamePanel::Instance.get();
        // Takes several frames: first a tap on pause, then, once that panel shows, one on its main
        // menu button. This must stay ahead of the resume block below, which would otherwise close
        // the panel again.
        if (pause && pause->isShown()) {
            if (Pressable(pause->MainMenuButton.get()) && !_fingers.tapping()) {
                _fingers.TapWidget(*pause->MainMenuButton);
            }
        } else if (panel && Pressable(panel->PauseButton.get()) && !_fingers.tapping()) {
            _fingers.TapWidget(*panel->PauseButton);
        }
        return;
    }
    // A pause the bot did not ask for (the window lost focus): resume.
    if (PausePanel* pause = PausePanel::Instance.get(); pause && pause->isShown()) {
        _fingers.LiftAll();
        if (Pressable(pause->ResumeButton.get()) && !_fingers.tapping()) {
            _fingers.TapWidget(*pause->ResumeButton);
        }
        return;
    }
    _pilot.Tick(_world, _seconds, dt);
}

void AutoplayDriver::TickEndPanel() {
    EndLevelPanel* end = EndLevelPanel::Instance.get();
    _fingers.StopMoving();
    _fingers.StopLooking();
    // The first frame of the panel only records the result; the tap on OK waits for a later one.
    // Remembering the player stops a second record while the panel is still up after that tap has
    // set the phase to Loading.
    if (_phase != Phase::EndPanel && _endSeenFor.get() != _character.get()) {
        _endSeenFor = _character;
        _phase = Phase::EndPanel;
        _panelShownAt = _seconds;
        LevelRecord record;
        record.level = _current;
        record.completed = true;
        record.gameSeconds = _seconds - _playStartedAt;
        record.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
        record.timeText = end->TimeText ? end->TimeText->text : std::string();
        record.secretsText = end->SecretsText ? end->SecretsText->text : std::string();
        record.record = end->TimeRecord && end->TimeRecord->gameObject().activeSelf();
        _records.push_back(record);
        _done.push_back(_current);
        _log.Event(_seconds,
                   fmt::format("level {} complete: time {}, secrets {}{}", _current + 1, record.timeText,
                               record.secretsText, record.record ? ", a new record" : ""));
        return;
    }
    if (_phase != Phase::EndPanel) {
        return;  // already moving on
    }
    // Waits until the panel has all but faded in; a panel without ContentPanel counts as shown at
    // once.
    const bool shown = !end->ContentPanel || end->ContentPanel->alpha >= 0.95f;
    if (!shown || _fingers.tapping() || !Pressable(end->OkButton.get())) {
        return;
    }
    // If the tap is not accepted, the phase stays EndPanel and the next frame tries again.
    if (_fingers.TapWidget(*end->OkButton)) {
        _log.Event(_seconds, "end panel: next");
        if (AllDone()) {
            Finish(AutoplayResult::Completed, "");
        } else {
            _phase = Phase::Loading;
        }
    }
}

void AutoplayDriver::Finish(AutoplayResult result, const std::string& why) {
    _result = result;
    _why = why;
    _phase = Phase::Done;
    _fingers.LiftAll();
}

int AutoplayDriver::NextWanted() const {
    if (_options.allLevels) {
        const int count = _menu.slotCount();
        // A slot count of 0 means no upper bound, and the search still ends because _done is
        // finite. With levels 0 and 1 done it returns 2; with a count of 2 it falls through to -2.
        for (int level = 0; count == 0 || level < count; ++level) {
            if (std::find(_done.begin(), _done.end(), level) == _done.end()) {
                return level;
            }
        }
        return -2;
    }
    if (_options.levels.empty()) {
        return _done.empty() ? -1 : -2;
    }
    // The list's order decides: {4, 1} with 4 done gives 1. A level listed twice is played once,
    // since one entry in _done covers both.
    for (int level : _options.levels) {
        if (std::find(_done.begin(), _done.end(), level) == _done.end()) {
            return level;
        }
    }
    return -2;
}

bool AutoplayDriver::AllDone() const {
    if (_options.allLevels) {
        LevelController* controller = LevelController::Instance.get();
        int count = _menu.slotCount();
        if (count == 0 && controller) {
            count = static_cast<int>(controller->Levels.size());
        }
        return count > 0 && NextWanted() == -2;
    }
    return NextWanted() == -2;
}

// Tells TickLevel whether to stay in the level it finds itself in. For {0, 2}, the end panel of 0
// may lead to 1, which is not listed, so the bot returns to the menu and picks 2; for {0, 1} it
// simply plays on.
bool AutoplayDriver::Wanted(int level) const {
    if (_options.allLevels) {
        return true;
    }
    if (_options.levels.empty()) {
        return _done.empty() || std::find(_done.begin(), _done.end(), level) != _done.end();
    }
    return std::find(_options.levels.begin(), _options.levels.end(), level) != _options.levels.end();
}

void AutoplayDriver::WriteSummary() {
    // Only the first call writes, so later calls cannot add a second closing line.
    if (_summaryWritten) {
        return;
    }
    _summaryWritten = true;
    int completed = 0;
    std::string each;
    for (const LevelRecord& r : _records) {
        if (r.completed) {
            ++completed;
        }
        each += fmt::format("{}level {} {} in {:.2f} game s ({:.2f} s wall)", each.empty() ? "" : "; ",
                            r.level + 1, r.completed ? "completed" : "failed", r.gameSeconds, r.wallSeconds);
    }
    // A run that is still Running when the summary is written reads "stopped".
    const char* verdict = _result == AutoplayResult::Completed  ? "completed"
                          : _result == AutoplayResult::Died     ? "died"
                          : _result == AutoplayResult::TimedOut ? "timed out"
                          : _result == AutoplayResult::Failed   ? "failed"
                                                                : "stopped";
    // The total is the bot's whole clock, menus and loading included, so it can exceed the sum of
    // the levels' times.
    _log.Summary(fmt::format("autoplay: {}, {} level{} completed, {:.2f} game s in all{}{}{}", verdict,
                             completed, completed == 1 ? "" : "s", _seconds, each.empty() ? "" : ": ", each,
                             _why.empty() ? "" : " (" + _why + ")"));
}

}  // namespace autoplay
