// The whole tutorial of the first level on a fresh store, played once with the touch controls
// and once with the keyboard and mouse: each of the eight panels comes up once, in the order the
// player meets its topic, is closed by the player, and the hint stores the tutorial as done.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "E2eWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/HeartbeatController.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"
#include "game/hud/MainGamePanel.h"
#include "game/input/ControlView.h"
#include "game/input/Joystick.h"
#include "game/interaction/InteractableObject.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/QuestLongInteractionObject.h"
#include "game/tutorial/TutorialKey.h"
#include "game/tutorial/TutorialPanel.h"

using e2e::E2eWorld;
using engine::Vector2;
using engine::Vector3;

namespace {

const char* Name(TutorialType t) {
    switch (t) {
        case TutorialType::Rotate:
            return "Rotate";
        case TutorialType::Movement:
            return "Movement";
        case TutorialType::Interaction:
            return "Interaction";
        case TutorialType::Heart:
            return "Heart";
        case TutorialType::Ear:
            return "Ear";
        case TutorialType::Hint:
            return "Hint";
        case TutorialType::MainTarget:
            return "MainTarget";
        case TutorialType::Hide:
            return "Hide";
    }
    return "?";
}

/// The first level over a fresh store, with the player's hands: touches on the look pad, the
/// stick, the action button and the panels, or the mouse and keys.
class TutorialRun : public E2eWorld {
  public:
    // Ghost mode: the monster still hears and comes (the heart, the ear), but a scripted walk
    // that opens doors on its way cannot be caught by it before the hint.
    explicit TutorialRun(InputSpace::InputType type)
        : E2eWorld({.input = type, .tutorialDone = false, .ghostMode = true}),
          touch(type == InputSpace::InputType::Mobile) {}

    void Begin() {
        ASSERT_FALSE(PlayerData::IsTutorialCompleted());
        StartLevel(0);
        panel = world->FindObjectOfType<TutorialPanel>(true);
        heart = world->FindObjectOfType<HeartbeatController>();
        ASSERT_NE(panel, nullptr) << "the level's HUD has no tutorial";
        for (const TutorialStep& s : panel->TutorialSteps) {
            wasOn.push_back(s.Panel && s.Panel->activeSelf());
        }
        for (size_t i = 0; i < wasOn.size(); ++i) {
            if (wasOn[i]) {
                shown.push_back(panel->TutorialSteps[i].Type);
            }
        }
        everyFrame = [this] { Record(); };
    }

    void Tick() { Step(); }
    /// After every frame: each panel that comes up and the first frame of each topic.
    void Record() {
        const std::int64_t frame = engine::Time::frameCount();
        for (size_t i = 0; i < panel->TutorialSteps.size(); ++i) {
            const TutorialStep& s = panel->TutorialSteps[i];
            const bool on = s.Panel && s.Panel->activeSelf();
            if (on && !wasOn[i]) {
                shown.push_back(s.Type);
                shownAt[s.Type] = frame;
            }
            wasOn[i] = on;
        }
        auto first = [&](TutorialType t, bool now) {
            if (now && !metAt.count(t)) {
                metAt[t] = frame;
            }
        };
        first(TutorialType::Interaction, player() && player()->scanner()->currentTarget());
        first(TutorialType::Heart, heart && heart->isBeating());
        first(TutorialType::Ear, MainGamePanel::Instance && MainGamePanel::Instance->EarImage &&
                                     MainGamePanel::Instance->EarImage->color.a > 0);
        first(TutorialType::Hide, player() && player()->SavePlace());
    }
    /// Closes every panel up that takes touches, the top one first, as a player clears them.
    void CloseAll() {
        for (size_t i = panel->TutorialSteps.size(); i-- > 0;) {
            const TutorialStep& s = panel->TutorialSteps[i];
            if (s.Type != TutorialType::Rotate && s.Type != TutorialType::Movement && s.Panel &&
                s.Panel->activeSelf()) {
                Close(s.Type);
            }
        }
    }
    void Ticks(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            Tick();
        }
    }
    bool TickUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            Tick();
        }
        return done();
    }

    const TutorialStep* StepOf(TutorialType t) const {
        for (const TutorialStep& s : panel->TutorialSteps) {
            if (s.Type == t) {
                return &s;
            }
        }
        return nullptr;
    }
    bool IsUp(TutorialType t) const {
        const TutorialStep* s = StepOf(t);
        return s && s->Panel && s->Panel->activeSelf();
    }
    std::string Shown() const {
        std::string out;
        for (TutorialType t : shown) {
            out += std::string(out.empty() ? "" : ", ") + Name(t);
        }
        return out;
    }

    // ---- the player's hands ----

    Vector2 Screen() const { return {1280, 720}; }
    /// A look: a drag across the look pad, or the captured mouse moved.
    void Look() {
        auto& in = world->Get<engine::InputState>();
        if (touch) {
            const Vector2 at{Screen().x * 0.75f, Screen().y * 0.5f};
            in.InjectTouch(1, engine::TouchPhase::Began, at);
            Tick();
            for (int i = 1; i <= 6; ++i) {
                in.InjectTouch(1, engine::TouchPhase::Moved, at + Vector2(8.f * i, 0));
                Tick();
            }
            in.InjectTouch(1, engine::TouchPhase::Ended, at + Vector2(48, 0));
            Tick();
        } else {
            engine::Cursor::SetVisible(false);
            for (int i = 0; i < 4; ++i) {
                in.InjectMouseMotion({12, 0});
                Tick();
            }
        }
    }
    /// A short walk forward: the stick pushed up past its dead zone, or W held. Returns the
    /// frame in which the push first counted.
    std::int64_t Push() {
        auto& in = world->Get<engine::InputState>();
        std::int64_t counted = -1;
        if (touch) {
            const Vector2 at{Screen().x * 0.2f, Screen().y * 0.3f};
            in.InjectTouch(0, engine::TouchPhase::Began, at);
            Tick();
            for (int i = 1; i <= 20; ++i) {
                const float d = std::min(80.f, 10.f * i);
                in.InjectTouch(0, engine::TouchPhase::Moved, at + Vector2(0, d));
                Tick();
                if (counted < 0 && d >= InputSpace::Joystick::Treshold) {
                    counted = engine::Time::frameCount();
                }
            }
            in.InjectTouch(0, engine::TouchPhase::Ended, at + Vector2(0, 80));
            Tick();
        } else {
            in.InjectKey("w", true);
            Tick();
            counted = engine::Time::frameCount();
            Ticks(0.3);
            in.InjectKey("w", false);
            Tick();
        }
        return counted;
    }
    /// The action: a tap on the action button, or E.
    void Action() {
        auto& in = world->Get<engine::InputState>();
        if (touch) {
            engine::Button* button = ControlView::Instance ? ControlView::Instance->buttonAction() : nullptr;
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->gameObject().activeInHierarchy()) << "the action button is not shown";
            const Vector2 at =
                button->gameObject().GetComponent<engine::RectTransform>()->worldRect().center();
            in.InjectTouch(2, engine::TouchPhase::Began, at);
            Tick();
            in.InjectTouch(2, engine::TouchPhase::Ended, at);
            Tick();
        } else {
            in.InjectKey("e", true);
            Tick();
            in.InjectKey("e", false);
            Tick();
        }
    }
    /// Closes a panel that takes touches: a tap on it, or a click of the mouse on it.
    void Close(TutorialType t) {
        const TutorialStep* s = StepOf(t);
        ASSERT_TRUE(s && s->Panel && s->Panel->activeSelf()) << Name(t) << " is not up";
        Ticks(1.1);  // a panel ignores touches for its first second
        const Vector2 at = s->Panel->GetComponent<engine::RectTransform>()->worldRect().center();
        auto& in = world->Get<engine::InputState>();
        if (touch) {
            in.InjectTouch(3, engine::TouchPhase::Began, at);
            Tick();
            in.InjectTouch(3, engine::TouchPhase::Ended, at);
        } else {
            in.InjectMouse(at, engine::MouseLeft);
            Tick();
            in.InjectMouse(at, 0);
        }
        Ticks(0.6);
        EXPECT_FALSE(s->Panel->activeSelf()) << Name(t) << " did not close";
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }

    /// Walks up to the object and turns the view onto it until the action button offers it.
    bool FocusOn(engine::GameObject& target) {
        auto* collider = target.GetComponent<engine::Collider>();
        if (!collider) {
            return false;
        }
        const Vector3 centre = collider->bounds().center;
        auto floor = OnMesh(centre, 2.5f);
        if (!floor) {
            return false;
        }
        const Vector3 base(centre.x, floor->y, centre.z);
        Vector3 toPlayer = PlayerFeet() - base;
        toPlayer.y = 0;
        const Vector3 first = glm::length(toPlayer) > 1e-3f ? glm::normalize(toPlayer) : Vector3(0, 0, -1);
        const float reach = std::max(collider->bounds().extents.x, collider->bounds().extents.z) + 0.6f;
        for (int k = 0; k < 8; ++k) {
            const Vector3 dir = glm::rotateY(
                first, glm::radians(45.f * static_cast<float>((k + 1) / 2) * (k % 2 ? 1.f : -1.f)));
            auto spot = OnMesh(base + dir * reach, 0.3f);
            if (!spot || !WalkTo(*spot)) {
                continue;
            }
            const Vector3 eye = player()->camera()->transform().position();
            player()->RotateTo(centre - eye, 150, {}, engine::Ease::Linear);
            if (TickUntil([&] { return Focused(target); }, 0.5)) {
                return true;
            }
        }
        return false;
    }
    bool Focused(const engine::GameObject& target) const {
        const InteractableObject* t = player()->scanner()->currentTarget();
        return t && &t->gameObject() == &target;
    }

    bool touch;
    TutorialPanel* panel = nullptr;
    HeartbeatController* heart = nullptr;
    std::map<TutorialType, std::int64_t> shownAt;  ///< frame each panel came up
    std::map<TutorialType, std::int64_t> metAt;    ///< frame the player first met each topic
    std::vector<bool> wasOn;
    std::vector<TutorialType> shown;
};

/// The first level's tutorial from the first frame to the stored completion.
void PlayTheTutorial(TutorialRun& r) {
    r.Begin();
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    LevelGoal* goal = LevelController::Instance->GetCurrentLevelGoal();
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(r.IsUp(TutorialType::Rotate)) << "the level starts with the turn panel";
    // The panels speak of the controls the player has: the stick and pad, or the mouse and keys.
    for (auto [type, touchTerm, keysTerm] :
         {std::tuple{TutorialType::Rotate, Terms::TutorialRotate, Terms::TutorialRotateKeys},
          std::tuple{TutorialType::Movement, Terms::TutorialMove, Terms::TutorialMoveKeys}}) {
        const TutorialStep* step = r.StepOf(type);
        ASSERT_TRUE(step && step->Panel);
        auto* label = step->Panel->GetComponentInChildren<LocalizedText>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Term, r.touch ? touchTerm : keysTerm) << Name(type);
    }

    // Turning, then walking: those two panels leave by themselves.
    r.Push();
    EXPECT_TRUE(r.IsUp(TutorialType::Rotate)) << "walking before turning teaches nothing";
    r.Look();
    ASSERT_TRUE(r.TickUntil([&] { return r.IsUp(TutorialType::Movement); }, 0.5));
    r.Ticks(0.6);
    EXPECT_FALSE(r.IsUp(TutorialType::Rotate)) << "the turn panel fades out at the first look";
    const std::int64_t walked = r.Push();
    r.Ticks(0.6);
    EXPECT_FALSE(r.IsUp(TutorialType::Movement));
    ASSERT_TRUE(r.TickUntil([&] { return r.IsUp(TutorialType::MainTarget); }, 3.5));
    EXPECT_NEAR((r.shownAt[TutorialType::MainTarget] - walked) / 60.0, TutorialHelper::TargetQuestDelay,
                0.05);
    r.CloseAll();

    // The goal's steps up to the one that carries the tutorial's key.
    TutorialKey* key = r.world->FindObjectOfType<TutorialKey>();
    ASSERT_NE(key, nullptr) << "no quest of the level carries the tutorial's key";
    QuestObject* keyQuest = key->gameObject().GetComponent<QuestObject>();
    ASSERT_NE(keyQuest, nullptr);
    for (int guard = 0; guard < 20 && !keyQuest->IsComplete(); ++guard) {
        QuestObject* quest = goal->currentQuest();
        ASSERT_NE(quest, nullptr) << "the goal ran out of steps before the key quest";
        ASSERT_TRUE(r.FocusOn(quest->gameObject()))
            << "cannot get " << quest->gameObject().name() << " in view";
        r.CloseAll();
        ASSERT_TRUE(r.Focused(quest->gameObject()));
        r.Action();
        auto* held = dynamic_cast<QuestLongInteractionObject*>(quest);
        r.TickUntil([&] { return quest->IsComplete(); }, held ? held->InteractionTime + 0.5 : 0.5);
        ASSERT_TRUE(quest->IsComplete()) << quest->gameObject().name();
    }
    const std::int64_t keyDone = engine::Time::frameCount();

    // Onto a trap: its snap is heard across the house and the ear blinks.
    std::vector<Trap*> traps = r.ArmedTraps();
    ASSERT_FALSE(traps.empty()) << "the first level lays no trap";
    Trap* trap = traps.front();
    r.WalkTo(trap->transform().position(), 3, [&] { return trap->isTrapped(); });
    ASSERT_TRUE(r.TickUntil([&] { return trap->isTrapped(); }, 0.5));
    ASSERT_TRUE(r.TickUntil([&] { return r.metAt.count(TutorialType::Ear) > 0; }, 0.5))
        << "the monster heard nothing";
    r.CloseAll();
    ASSERT_TRUE(r.TickUntil([&] { return r.player()->CanMove(); }, 2.5));

    // Into a cupboard close by before the monster gets here; it comes, and the heart beats.
    Cupboard* cupboard = r.CupboardNear(r.PlayerFeet());
    ASSERT_NE(cupboard, nullptr);
    ASSERT_TRUE(r.FocusOn(cupboard->gameObject()));
    r.Action();
    ASSERT_EQ(r.player()->SavePlace(), cupboard);
    r.Tick();
    r.CloseAll();
    ASSERT_NE(r.heart, nullptr);
    const double untilHint = TutorialKey::HintDelay - (engine::Time::frameCount() - keyDone) / 60.0;
    ASSERT_TRUE(r.TickUntil([&] { return r.heart->isBeating(); }, untilHint - 3))
        << "the monster never came near; walking distance " << r.heart->RealDistance;
    r.CloseAll();

    const double left = TutorialKey::HintDelay - (engine::Time::frameCount() - keyDone) / 60.0;
    ASSERT_GT(left, 0.5) << "the script took longer than the hint's delay";
    r.Ticks(left - 0.3);
    EXPECT_FALSE(r.IsUp(TutorialType::Hint)) << "the hint came early";
    EXPECT_FALSE(PlayerData::IsTutorialCompleted());
    ASSERT_TRUE(r.TickUntil([&] { return r.IsUp(TutorialType::Hint); }, 0.6));
    EXPECT_EQ(engine::EncryptedPlayerPrefs::GetInt(PlayerData::TutorialCompletedKey, 0), 1);
    EXPECT_TRUE(PlayerData::IsTutorialCompleted());
    r.CloseAll();
    EXPECT_FALSE(r.player()->isDead());

    // Eight panels, each once: turning and walking first, the hint last, and each of the four
    // in between the moment the player first met its topic.
    ASSERT_EQ(r.shown.size(), 8u) << r.Shown();
    EXPECT_EQ(r.shown.front(), TutorialType::Rotate) << r.Shown();
    EXPECT_EQ(r.shown[1], TutorialType::Movement) << r.Shown();
    EXPECT_EQ(r.shown.back(), TutorialType::Hint) << r.Shown();
    for (TutorialType t :
         {TutorialType::Interaction, TutorialType::Heart, TutorialType::Ear, TutorialType::Hide}) {
        ASSERT_TRUE(r.shownAt.count(t) && r.metAt.count(t)) << Name(t) << ": " << r.Shown();
        EXPECT_LE(r.shownAt[t] - r.metAt[t], 1) << Name(t) << " came late";
        EXPECT_GE(r.shownAt[t] - r.metAt[t], -1) << Name(t) << " came early";
    }
    std::printf("tutorial order: %s\n", r.Shown().c_str());
}

}  // namespace

TEST(Tutorial, TheFirstLevelTeachesEveryPanelInOrderWithTheTouchControls) {
    TutorialRun r(InputSpace::InputType::Mobile);
    PlayTheTutorial(r);
}

TEST(Tutorial, TheFirstLevelTeachesEveryPanelInOrderWithTheKeyboardAndMouse) {
    TutorialRun r(InputSpace::InputType::Standalone);
    PlayTheTutorial(r);
}
