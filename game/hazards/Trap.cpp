/*
 * Handles a trap with two ways out that share one progress bar: the player disarms it by
 * interacting, or steps in and struggles free. Interact leads to Disarm when the bar fills, and
 * OnColliderEnter leads to Untrap through the bar or a timer. _isActive drops on either path and
 * is not raised again here, so a trap is spent once, and both paths end by switching the object
 * off. Start must run first, as it links the trigger volume, the bar and the interaction
 * components to the trap.
 */
#include "game/hazards/Trap.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "engine/time/Timers.h"
#include "game/enemies/EnemyController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/hud/SoundManager.h"
#include "game/input/ControlView.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/player/Character.h"

void Trap::Describe(engine::Fields<Trap>& f) {
    f.Add("Icon", &Trap::Icon)
        .Add("TrapColliderObject", &Trap::TrapColliderObject)
        .Add("_deactivateDuration", &Trap::_deactivateDuration)
        .Add("_spawnTimeTime", &Trap::_spawnTimeTime);
}

void Trap::Start() {
    if (auto* interactable = GetComponent<InteractableObject>()) {
        interactable->SetInteractionObject(this);
    }
    if (auto* focusable = GetComponent<FocusableObject>()) {
        focusable->SetFocusableObject(this);
    }
    _TrapSound = GetComponent<engine::AudioSource>();
    _animation = GetComponent<engine::Animation>();
    // Without a panel the bar stays empty: Interact then does nothing, and a struggle runs on the
    // timer.
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        _progressBar = panel->ProgressBarImage;
    }
    if (TrapColliderObject) {
        TrapColliderObject->Initialize([this] { OnColliderEnter(); });
    }
}

void Trap::Interact() {
    if (_isDeactivating || _isTrapped || !_isActive) {
        return;
    }
    ProgressBar* bar = _progressBar.get();
    // A struggle elsewhere holds the bar: no disarm until it ends.
    if (!bar || !bar->CanFill(this)) {
        return;
    }
    _isDeactivating = true;
    // Set before the fill starts, so the completion is in place whenever the bar ends.
    bar->SetOnComplete([this] { Disarm(); }, this);
    bar->FillBar(_deactivateDuration, this);
}

void Trap::OnFocusLost() {
    // Looking away cancels only a disarm in progress. A struggle goes on, and after a finished
    // disarm _isActive is already false, so the bar is not faded a second time.
    if (_isTrapped || !_isDeactivating || !_isActive) {
        return;
    }
    // Lets Interact start the disarm anew.
    _isDeactivating = false;
    if (_progressBar) {
        _progressBar->FadeOut(this);
    }
}

void Trap::Disarm() {
    // Cleared first, because the object stays in the scene for another _spawnTimeTime seconds and
    // a player stepping in meanwhile must not be caught.
    _isActive = false;
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayItemSound();
    }
    engine::log::Info("Ловушка обезврежена");
    if (_animation) {
        _animation->Play();
    }
    // The delay leaves the trap visible while its animation and sound play.
    engine::Timers::Current().After(
        _spawnTimeTime, [this] { gameObject().SetActive(false); }, engine::TimerClock::Game, &gameObject());
    if (_progressBar) {
        _progressBar->FadeOut(this);
    }
    if (_TrapSound) {
        _TrapSound->Play();
        CaptionFeed::Instance().Report(CaptionCategory::Environment, Terms::CaptionTrap, *_TrapSound);
    }
}

void Trap::OnColliderEnter() {
    if (!_isActive) {
        return;
    }
    // Both flags change before any effect: a second entry returns at the top, Interact refuses to
    // start, and losing focus no longer cancels the bar.
    _isActive = false;
    _isTrapped = true;
    // The struggle always runs to its end: it owns the bar exclusively, and when the bar is
    // held by another struggle the trap frees the player on its own timer.
    ProgressBar* bar = _progressBar.get();
    if (bar && bar->CanFill(this)) {
        // Takes the place of Disarm as the completion when the player is caught in the middle of
        // disarming.
        bar->SetOnComplete([this] { Untrap(); }, this);
        bar->FillBar(_deactivateDuration, this, true);
    } else {
        // Uses the same duration as the bar, so being caught lasts equally long either way.
        _freeTimer = engine::Timers::Current().After(
            _deactivateDuration, [this] { Untrap(); }, engine::TimerClock::Game, &gameObject());
    }
    if (_TrapSound) {
        _TrapSound->Play();
        CaptionFeed::Instance().Report(CaptionCategory::Environment, Terms::CaptionTrap, *_TrapSound);
    }
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        enemies->RaiseNoise(NoiseKind::Trap, transform().position(), 0, true, true);
    }
    if (_animation) {
        _animation->Play();
    }
    if (Character* character = Character::Instance.get()) {
        // Undone by Mobilize in Untrap, which both the bar and the timer call.
        character->Immobilize();
    }
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        panel->ShowBlood(0.7f);
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayPain();
    }
    if (ControlView* view = ControlView::Instance.get()) {
        // The trap's icon stays on the action button until Untrap passes null.
        view->UpdateButtonAction(Icon);
    }
}

// Ends the struggle by taking back what OnColliderEnter imposed: movement, button icon and bar.
// The object goes off last, at once and without the delay that Disarm uses.
void Trap::Untrap() {
    engine::log::Info("Игрок выбрался из ловушки");
    if (Character* character = Character::Instance.get()) {
        character->Mobilize();
    }
    if (ControlView* view = ControlView::Instance.get()) {
        view->UpdateButtonAction(nullptr);
    }
    if (_progressBar) {
        _progressBar->FadeOut(this);
    }
    gameObject().SetActive(false);
}
