/*
 * Covers input from raw keys, mouse and touches to the named axes and buttons that the game reads.
 * InputSystem belongs to the current world and passes reads to the input chosen by SetInputType;
 * tests without a PlayerWorld choose the type and then call Initialize themselves. Most touch
 * tests send events to a PlayerWorld's joystick and look pad and read the resulting axes. The rest
 * check the on-screen controls: fades, labels and which of them a mode shows.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "game/host/SceneExtensions.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/player/PlayerControlSystem.h"
#include "support/PlayerWorld.h"

using namespace InputSpace;
using engine::TouchPhase;

TEST(VirtualInput, FirstRegisteredAxisWinsAndNamesAreExact) {
    MobileInput input;
    auto a = std::make_shared<VirtualAxis>("Horizontal");
    auto b = std::make_shared<VirtualAxis>("Horizontal");
    a->Update(0.25f);
    b->Update(0.75f);
    // Two axes may share a name. Reads go to the one registered first, and the second takes over
    // when that one is removed.
    input.RegisterAxis(a);
    input.RegisterAxis(b);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(input.GetAxis("horizontal"), 0.f);
    input.UnRegisterAxis(a);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.75f);
    // Removal goes by the axis object and not by its name, so b stays registered although it is
    // also called Horizontal.
    input.UnRegisterAxis(a);  // absent: nothing happens
    EXPECT_FLOAT_EQ(input.GetAxis("Nope"), 0.f);
}

TEST(VirtualInput, SecondInitializeDropsOldAxes) {
    engine::World world;
    auto& system = InputSystem::Instance();
    system.SetInputType(InputType::Mobile);
    system.Initialize();
    auto axis = std::make_shared<VirtualAxis>("Vertical");
    axis->Update(1);
    system.RegisterAxis(axis);
    EXPECT_FLOAT_EQ(system.GetAxis("Vertical"), 1.f);
    // A second Initialize starts over with new axes. The one registered by hand is gone and its
    // name reads 0, the same as an unknown axis.
    system.Initialize();
    EXPECT_FLOAT_EQ(system.GetAxis("Vertical"), 0.f);
}

TEST(VirtualInput, EachWorldStartsWithItsOwnInputAndPlayer) {
    PlayerWorld first;
    auto& firstInput = InputSystem::Instance();
    firstInput.SetForcedInputType(InputType::Standalone);
    ASSERT_NE(firstInput.virtualInput(), nullptr);
    ASSERT_NE(PlayerControlSystem::Instance().character(), nullptr);

    engine::World second;  // made current: the facades now read its systems
    // The reference to the first world's system stays valid while the second world is current, so
    // the two can be compared by address.
    EXPECT_NE(&InputSystem::Instance(), &firstInput);
    EXPECT_EQ(InputSystem::Instance().forcedInputType(), std::nullopt);
    // The new world's system has not been initialized, so it has no virtual input yet. Reading an
    // axis in that state is still allowed and gives 0.
    EXPECT_EQ(InputSystem::Instance().virtualInput(), nullptr);
    EXPECT_EQ(InputSystem::Instance().GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(PlayerControlSystem::Instance().character(), nullptr);

    first.world->MakeCurrent();
    EXPECT_EQ(&InputSystem::Instance(), &firstInput);
    EXPECT_EQ(firstInput.forcedInputType(), InputType::Standalone);
}

TEST(VirtualInput, KeyboardActionFiresOncePerPress) {
    engine::World world;
    auto& system = InputSystem::Instance();
    system.SetInputType(InputType::Standalone);
    system.Initialize();
    int presses = 0;
    VirtualButton* action = system.virtualInput()->FindButton("Action");
    ASSERT_NE(action, nullptr);
    action->Subscribe([&] { ++presses; });
    auto& keys = world.Get<engine::InputState>();
    // The world steps first, so the injected key has arrived in the input state when the system
    // reads it.
    auto frame = [&] {
        world.Step(1.f / 60.f);
        system.Update();
    };
    keys.InjectKey("e", true);
    // Three frames with the key held must count as one press.
    frame();
    frame();
    frame();
    EXPECT_EQ(presses, 1);
    keys.InjectKey("e", false);
    // The system needs a frame with the key up; a release and a new press within one frame would
    // not be the case tested here.
    frame();
    keys.InjectKey("e", true);
    frame();
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(engine::Cursor::visible());
}

TEST(VirtualInput, OnlyTheCapturedMouseLooks) {
    engine::World world;
    auto& system = InputSystem::Instance();
    system.SetInputType(InputType::Standalone);
    system.Initialize();
    auto& input = world.Get<engine::InputState>();
    for (bool captured : {true, false}) {
        input.SetCursorVisible(!captured);
        // Both rounds get the same motion, so the difference in the axes can come only from the
        // cursor: hidden means captured, and a visible cursor leaves both axes at 0.
        input.InjectMouseMotion({12, -8});
        world.Step(1.f / 60.f);
        system.Update();
        EXPECT_EQ(system.GetAxis("Mouse X") != 0.f, captured) << captured;
        EXPECT_EQ(system.GetAxis("Mouse Y") != 0.f, captured) << captured;
    }
}

TEST(TouchControls, JoystickDeadZoneFullStrengthAndPulledBase) {
    PlayerWorld w;
    auto& input = InputSystem::Instance();
    w.Touch(0, TouchPhase::Began, {200, 200});
    w.Touch(0, TouchPhase::Moved, {220, 200});  // 20 units: inside the dead zone
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.f);
    // The dead zone ends somewhere between 20 and 40 units. Beyond it the stick gives full
    // strength at once, not a share of the distance.
    w.Touch(0, TouchPhase::Moved, {200, 240});  // 40 units straight up
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.f, 1e-5f);
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.f, 1e-5f);
    w.Touch(0, TouchPhase::Moved, {500, 240});  // 300 units right of the base
    // The finger is about 302.7 units from the base, so the base is pulled after it until 180
    // units remain between them.
    EXPECT_NEAR(glm::length(w.joystick->centerPosition() - engine::Vector3(500, 240, 0)), 180.f, 1e-3f);
    // The pull runs along the line to the finger, so the direction is still that of (300, 40):
    // about 0.991 across and 0.132 up.
    const engine::Vector2 towardFinger = glm::normalize(engine::Vector2(300, 40));
    EXPECT_NEAR(input.GetAxis("Horizontal"), towardFinger.x, 1e-4f);
    EXPECT_NEAR(input.GetAxis("Vertical"), towardFinger.y, 1e-4f);
    engine::Vector3 centre = w.joystick->centerPosition();
    // About 7 units from the moved centre. Once the stick is in use the dead zone keeps the last
    // direction and does not drop to zero, so the player does not stumble when the finger passes
    // the middle.
    w.Touch(0, TouchPhase::Moved, {centre.x + 5, centre.y - 5});  // back in the dead zone
    EXPECT_NEAR(input.GetAxis("Horizontal"), towardFinger.x, 1e-4f);
    EXPECT_NEAR(input.GetAxis("Vertical"), towardFinger.y, 1e-4f);
    w.Touch(0, TouchPhase::Ended, {centre.x + 5, centre.y});
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(w.joystick->isTouchDown());
}

TEST(TouchControls, TouchPadDragSetsLookAxisThenRestsAtZero) {
    PlayerWorld w;
    auto& input = InputSystem::Instance();
    w.Touch(1, TouchPhase::Began, {1000, 300});
    w.Touch(1, TouchPhase::Moved, {1020, 300});  // past the drag threshold
    // 10 units at 0.3 a unit give 3. The move before it started the drag, so this one is measured
    // alone.
    w.Touch(1, TouchPhase::Moved, {1030, 300});  // 10 units right in one event
    EXPECT_NEAR(input.GetAxis("Mouse X"), 3.f, 1e-4f);
    EXPECT_NEAR(input.GetAxis("Mouse Y"), 0.f, 1e-4f);
    // With no drag event in the frame the look axis must fall back to 0, or a resting finger would
    // go on turning the player.
    w.Step();  // the finger rests
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.f);
    w.Touch(1, TouchPhase::Ended, {1030, 300});
}

// Every drag event between two frames counts: three in one frame turn by their sum, and the
// same finger travel turns the player as far at 20 ms frames as at 60 ms ones.
TEST(TouchControls, TouchPadCountsEveryDragOfAFrame) {
    {
        PlayerWorld w;
        auto& input = w.input();
        w.Touch(1, TouchPhase::Began, {1000, 300});
        w.Touch(1, TouchPhase::Moved, {1020, 300});  // past the drag threshold
        // The finger goes from 1020 to 1050 across and from 300 to 310 up, so the sums are 30 and
        // 10 units. Keeping only the last event would give 16 across.
        for (float x : {1030.f, 1034.f, 1050.f}) {
            input.InjectTouch(1, TouchPhase::Moved, {x, 310});
        }
        w.Step();
        EXPECT_NEAR(InputSystem::Instance().GetAxis("Mouse X"), 30 * 0.3f, 1e-4f);
        EXPECT_NEAR(InputSystem::Instance().GetAxis("Mouse Y"), 10 * 0.1f, 1e-4f);
        w.Step();
        EXPECT_FLOAT_EQ(InputSystem::Instance().GetAxis("Mouse X"), 0.f);
    }
    float turned[2];
    const float frames[] = {0.02f, 0.06f};
    for (int k = 0; k < 2; ++k) {
        PlayerWorld w;
        auto& input = w.input();
        const float before = w.character->transform().eulerAngles().y;
        w.Touch(1, TouchPhase::Began, {700, 300});
        // 300 units to the right over 0.6 s, the screen reporting the finger every 5 ms.
        float x = 700;
        // The small margin keeps rounding in t from adding a frame: 30 frames of 0.02 s or 10 of
        // 0.06 s.
        for (float t = 0; t < 0.6f - 1e-4f; t += frames[k]) {
            // 4 events a frame at 0.02 s and 12 at 0.06 s. Both runs send 120 events of 2.5 units,
            // so the finger travels the same 300 units.
            for (int e = 0; e < static_cast<int>(std::lround(frames[k] / 0.005f)); ++e) {
                x += 300.f / 120.f;
                input.InjectTouch(1, TouchPhase::Moved, {x, 300});
            }
            w.world->Step(frames[k]);
        }
        input.InjectTouch(1, TouchPhase::Ended, {x, 300});
        // Sixty more frames pass before the heading is read, so a turn that is still finishing is
        // counted.
        w.Step(60);
        // Brings the difference into the range -180 to 180. Turning from 350 to 77 gives -273,
        // which becomes 87.
        turned[k] = std::remainder(w.character->transform().eulerAngles().y - before, 360.f);
    }
    // All the travel at 0.3 degrees a unit, but for the 10 units the drag threshold takes.
    EXPECT_NEAR(turned[0], 0.3f * (300 - 10), 1.f);
    EXPECT_NEAR(turned[1], turned[0], 0.5f);
}

TEST(TouchControls, StandaloneModeHidesAllButTheActionButton) {
    PlayerWorld w(InputType::Standalone);
    EXPECT_FALSE(w.joystick->gameObject().activeSelf());
    EXPECT_FALSE(w.touchPad->gameObject().activeSelf());
}

TEST(ControlView, HidingThenShowingWithinTheFadeFadesBackIn) {
    PlayerWorld w;
    engine::GameObject* buttonGo =
        w.world->CreateGameObject("ButtonAction", &ControlView::Instance->transform());
    PlayerWorld::Fill(buttonGo, {0.8f, 0.1f}, {0.9f, 0.2f});
    auto* image = buttonGo->AddComponent<engine::Image>();
    auto* button = buttonGo->AddComponent<engine::Button>();
    // Called after the button exists, since this is where the view finds its ButtonAction child.
    ControlView::Instance->Initialize();
    EXPECT_EQ(ControlView::Instance->buttonAction(), button);
    auto icon = std::make_shared<engine::Sprite>();
    ControlView::Instance->UpdateButtonAction(nullptr);
    // Presses are refused as soon as the icon is taken away, even though the button is still
    // visible.
    EXPECT_FALSE(button->interactable);
    w.Step(15);  // a quarter second into the fade-out
    EXPECT_LT(image->color.a, 1.f);
    ControlView::Instance->UpdateButtonAction(icon);
    // Long enough for the old fade-out to have ended. If it were still running it would switch the
    // button off, so an active button at full alpha shows that the new icon replaced it.
    w.Step(40);
    EXPECT_TRUE(buttonGo->activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    EXPECT_EQ(image->sprite, icon);
    EXPECT_TRUE(button->interactable);
    ControlView::Instance->UpdateButtonAction(nullptr);
    w.Step(40);
    EXPECT_FALSE(buttonGo->activeSelf());
}

TEST(SceneExtensions, SetSpriteAndFirstLevelChildren) {
    engine::World world;
    auto* image = world.CreateGameObject("img")->AddComponent<engine::Image>();
    auto a = std::make_shared<engine::Sprite>();
    SceneExtensions::SetSprite(*image, a);
    // Setting the sprite that is already there changes nothing; null, further down, clears it.
    SceneExtensions::SetSprite(*image, a);
    EXPECT_EQ(image->sprite, a);
    SceneExtensions::SetSprite(*image, nullptr);
    EXPECT_EQ(image->sprite, nullptr);
    engine::GameObject* root = world.CreateGameObject("root");
    engine::GameObject* c1 = world.CreateGameObject("c1", &root->transform());
    world.CreateGameObject("c2", &root->transform());
    engine::GameObject* grand = world.CreateGameObject("g", &c1->transform());
    auto* i1 = c1->AddComponent<engine::Image>();
    // This image sits one level too deep and must not be listed. The child c2 has no image and
    // leaves no empty entry either.
    grand->AddComponent<engine::Image>();
    EXPECT_EQ(SceneExtensions::GetComponentsInFirstLevelChindrens<engine::Image>(*root),
              (std::vector<engine::Image*>{i1}));
}

TEST(KeyboardPlay, WalkingStopsWithTheKeysAndTheKeysHintGoesAtTheFirstMove) {
    PlayerWorld pw(InputSpace::InputType::Standalone);
    ControlView* view = ControlView::Instance.get();
    ASSERT_NE(view, nullptr);
    engine::GameObject* hint = pw.world->CreateGameObject("Hint", &view->transform());
    engine::GameObject* key = pw.world->CreateGameObject("Key", &view->transform());
    // The labels are handed over before Initialize, as in the touch test below.
    view->SetKeyboardLabels(key->AddComponent<engine::Text>(), hint->AddComponent<engine::Text>());
    view->Initialize();
    pw.Step();
    EXPECT_TRUE(view->keysHintShown());
    EXPECT_EQ(key->GetComponent<engine::Text>()->text, "E");

    auto& input = InputSpace::InputSystem::Instance();
    pw.input().InjectKey("w", true);
    // Twenty frames give the axis time to come close to full strength; the release is tested on a
    // single frame.
    pw.Step(20);
    EXPECT_GT(input.GetAxis("Vertical"), 0.9f);
    EXPECT_FALSE(view->keysHintShown());
    pw.input().InjectKey("w", false);
    pw.Step(1);
    // Compared with exactly 0, so a value that merely shrinks after the release fails.
    EXPECT_EQ(input.GetAxis("Vertical"), 0) << "no easing out after the key is released";
}

TEST(KeyboardPlay, TouchModeShowsNoKeyLabels) {
    PlayerWorld pw(InputSpace::InputType::Mobile);
    ControlView* view = ControlView::Instance.get();
    engine::GameObject* hint = pw.world->CreateGameObject("Hint", &view->transform());
    engine::GameObject* key = pw.world->CreateGameObject("Key", &view->transform());
    view->SetKeyboardLabels(key->AddComponent<engine::Text>(), hint->AddComponent<engine::Text>());
    view->Initialize();
    pw.Step();
    EXPECT_FALSE(view->keysHintShown());
    // In touch mode the key label's object is switched off, while the hint is checked through the
    // view.
    EXPECT_FALSE(key->activeSelf());
}

// Touch mode on a machine with a keyboard: the keys walk while held, as they do in keyboard mode;
// let go, the stick has its axes back.
TEST(TouchControls, KeysWalkInTouchModeToo) {
    PlayerWorld w;
    auto& input = InputSystem::Instance();
    auto& keys = w.world->Get<engine::InputState>();
    keys.InjectKey("w", true);
    w.Step(2);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.f);
    keys.InjectKey("w", false);
    w.Step();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.f);
    w.Touch(0, TouchPhase::Began, {200, 200});
    // 60 units straight up, well past the dead zone, so the stick alone must bring the axis back
    // to 1 after the key had left it at 0.
    w.Touch(0, TouchPhase::Moved, {200, 260});
    EXPECT_NEAR(input.GetAxis("Vertical"), 1.f, 1e-5f) << "the stick works again";
    w.Touch(0, TouchPhase::Ended, {200, 260});
}
