/*
 * Waits for the QuestObject beside it to complete, then counts down HintDelay before it asks the
 * tutorial for the hint.
 */
#include "game/tutorial/TutorialKey.h"

#include "engine/core/Log.h"
#include "engine/time/Timers.h"
#include "game/quests/QuestObject.h"
#include "game/tutorial/TutorialHelper.h"

void TutorialKey::Start() {
    auto* quest = GetComponent<QuestObject>();
    if (!quest) {
        engine::log::Warn(gameObject().name() + ": a tutorial key needs a QuestObject beside it");
        return;
    }
    quest->AddOnComplete([this] { ShowTutorialHint(); });
}

void TutorialKey::ShowTutorialHint() {
    // A picked-up item hides its object; the countdown goes on (only destruction drops it).
    engine::Timers::Current().After(
        HintDelay,
        [] {
            // Looked up when the timer fires, not when it starts: the tutorial may be gone by
            // then, and a stored pointer would dangle.
            if (TutorialHelper* tutorial = TutorialHelper::Instance) {
                tutorial->ShowTutorialHint();
            }
        },
        engine::TimerClock::Game, &gameObject());
}
