/*
 * Plays touches and mouse input through the event system and checks which widget hears what, and
 * in which order. Injected input takes effect when a frame runs, so the tests alternate between
 * the two and then read the recorded events or click counts. A press binds a pointer to the widget
 * that took it, and later drags and the release go there wherever the finger is. Toggle and
 * UiEvent are tested at the end by direct calls, without any pointer.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Records what a joystick or touch pad would see.
struct Pad : Component,
             IPointerDownHandler,
             IPointerUpHandler,
             IBeginDragHandler,
             IDragHandler,
             IEndDragHandler {
    // Holds copies of the values, since the event data itself goes on changing after the handler
    // returns.
    struct Seen {
        std::string what;
        int pointer;
        Vector2 position, delta;
        bool dragging;
    };
    std::vector<Seen> seen;
    // Points at the live event data, so a test can see what changes in frames that send no event.
    PointerEventData* last = nullptr;
    void Note(const char* what, PointerEventData& e) {
        seen.push_back({what, e.pointerId, e.position, e.delta, e.dragging});
        last = &e;
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    // Puts a space after every name, so the expected strings end in one too.
    std::string Order() const {
        std::string s;
        for (auto& x : seen) s += x.what + " ";
        return s;
    }
};

struct Events : UiFixture {
    // The image is there to be hit by the raycast; the pad sits on the same object and receives
    // the events.
    Pad* MakePad(const char* name, float x, float y, float w, float h) {
        Image* img = ImageBox(name, canvas, x, y, w, h);
        return img->gameObject().AddComponent<Pad>();
    }
    Button* MakeButton(const char* name, float x, float y, int* clicks) {
        Image* img = ImageBox(name, canvas, x, y, 100, 50);
        auto* b = img->gameObject().AddComponent<Button>();
        // The listener writes through the caller's pointer, so the counter must outlive the
        // button.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(Events, JoystickLikeHandlerGetsDownDragAndUpWithDeltas) {
    Pad* pad = MakePad("pad", 0, 0, 500, 500);
    Touch(0, TouchPhase::Began, {100, 100});
    Frame();
    ASSERT_EQ(pad->Order(), "down ");
    EXPECT_EQ(pad->seen[0].position, Vector2(100, 100));

    Touch(0, TouchPhase::Moved, {104, 100});  // under the drag threshold
    Frame();
    EXPECT_EQ(pad->Order(), "down ");

    // The threshold is measured from the press at 100, but the delta from the last position at
    // 104, which gives 6. Begin and the first drag arrive in the same frame.
    Touch(0, TouchPhase::Moved, {110, 100});  // 10 from the press: the drag begins
    Frame();
    ASSERT_EQ(pad->Order(), "down begin drag ");
    EXPECT_EQ(pad->seen[2].delta, Vector2(6, 0)) << "since the previous event";
    EXPECT_TRUE(pad->seen[2].dragging);

    Frame();  // resting finger: no drag, zero delta in the kept data
    EXPECT_EQ(pad->seen.size(), 3u);
    EXPECT_EQ(pad->last->delta, Vector2(0, 0));

    Touch(0, TouchPhase::Moved, {110, 130});
    Frame();
    EXPECT_EQ(pad->seen.back().delta, Vector2(0, 30));
    Touch(0, TouchPhase::Ended, {110, 130});
    Frame();
    // The release is reported before the end of the drag, and dragging is cleared by the time both
    // are done.
    EXPECT_EQ(pad->Order(), "down begin drag drag up end ");
    EXPECT_FALSE(pad->last->dragging);
}

TEST_F(Events, AFingerKeepsItsDragAndReleaseOnTheWidgetItStartedOn) {
    Pad* left = MakePad("left", 0, 0, 400, 500);
    Pad* right = MakePad("right", 600, 0, 400, 500);
    Touch(0, TouchPhase::Began, {100, 100});
    Frame();
    Touch(0, TouchPhase::Moved, {700, 100});  // crosses onto the other pad
    Frame();
    Touch(0, TouchPhase::Ended, {700, 100});
    Frame();
    // The finger ends over the right pad, yet the left one gets the release with the outside
    // position and the right one hears nothing.
    EXPECT_EQ(left->Order(), "down begin drag up end ");
    EXPECT_TRUE(right->seen.empty());
    EXPECT_EQ(left->seen.back().position, Vector2(700, 100));
}

TEST_F(Events, TwoFingersAtOnceStayApart) {
    Pad* stick = MakePad("stick", 0, 0, 400, 500);
    Pad* look = MakePad("look", 600, 0, 400, 500);
    Touch(0, TouchPhase::Began, {100, 100});
    Touch(1, TouchPhase::Began, {800, 100});
    Frame();
    Touch(0, TouchPhase::Moved, {100, 150});
    Touch(1, TouchPhase::Moved, {780, 100});
    Frame();
    Touch(1, TouchPhase::Ended, {780, 100});
    Frame();
    EXPECT_EQ(stick->Order(), "down begin drag ");
    EXPECT_EQ(look->Order(), "down begin drag up end ");
    for (auto& s : stick->seen) EXPECT_EQ(s.pointer, 0);
    for (auto& s : look->seen) EXPECT_EQ(s.pointer, 1);
    // Each pointer keeps its own previous position: 780 - 800 = -20, whatever finger 0 does in
    // between.
    EXPECT_EQ(look->seen[2].delta, Vector2(-20, 0));
    Frame();
    EXPECT_TRUE(world.Get<EventSystem>().IsPointerOverGameObject(0));
    EXPECT_FALSE(world.Get<EventSystem>().IsPointerOverGameObject(1)) << "lifted and gone";
}

TEST_F(Events, ClickNeedsPressAndReleaseOverTheSameButton) {
    int clicks = 0, other = 0;
    MakeButton("ok", 0, 0, &clicks);
    MakeButton("cancel", 300, 0, &other);
    // Button "ok" covers x from 0 to 100 and y from 0 to 50, and "cancel" starts at x = 300. The
    // first row travels 80 across, enough to start a drag on a pad, and still clicks, as the
    // release is over the pressed button.
    struct Case {
        Vector2 down, up;
        int expected;
    } cases[] = {
        {{10, 10}, {90, 40}, 1},    // inside, moved a little
        {{10, 10}, {500, 400}, 0},  // released off the button
        {{500, 400}, {10, 10}, 0},  // pressed elsewhere, released on it
        {{310, 10}, {10, 10}, 0},   // pressed on another button
    };
    for (const Case& c : cases) {
        clicks = 0;
        Touch(0, TouchPhase::Began, c.down);
        Frame();
        // Move and release fall into one frame and must be handled in this order.
        Touch(0, TouchPhase::Moved, c.up);
        Touch(0, TouchPhase::Ended, c.up);
        Frame();
        EXPECT_EQ(clicks, c.expected) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
    EXPECT_EQ(other, 0);

    clicks = 0;  // a tap that begins and ends inside one frame
    Touch(3, TouchPhase::Began, {20, 20});
    Touch(3, TouchPhase::Ended, {20, 20});
    Frame();
    EXPECT_EQ(clicks, 1);

    clicks = 0;  // the mouse is a pointer too
    input.InjectMouse({20, 20}, MouseLeft);
    Frame();
    // An empty button mask is the release.
    input.InjectMouse({20, 20}, 0);
    Frame();
    EXPECT_EQ(clicks, 1);

    clicks = 0;  // a lift the platform lost: the old press ends without a click
    Touch(0, TouchPhase::Began, {20, 20});
    Frame();
    // A second Began for the same finger without an Ended between must not turn the old press into
    // a click.
    Touch(0, TouchPhase::Began, {600, 400});
    Frame();
    Touch(0, TouchPhase::Ended, {600, 400});
    Frame();
    EXPECT_EQ(clicks, 0);

    clicks = 0;  // a cancelled touch is no click
    Touch(0, TouchPhase::Began, {20, 20});
    Frame();
    // Same place as the press, so only the phase tells this apart from a tap.
    Touch(0, TouchPhase::Canceled, {20, 20});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Events, NoClickWhileTheButtonOrAGroupAboveIsNotInteractable) {
    int clicks = 0;
    RectTransform* panel = Box("panel", canvas, 0, 0, 500, 500);
    Image* img = ImageBox("ok", panel, 0, 0, 100, 50);
    auto* button = img->gameObject().AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    // Press and release come in separate frames, as with a real tap.
    auto tap = [&] {
        Touch(0, TouchPhase::Began, {10, 10});
        Frame();
        Touch(0, TouchPhase::Ended, {10, 10});
        Frame();
    };
    button->interactable = false;
    tap();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // The group sits on the parent and the button's own flag stays true, so the refusal has to
    // come from the walk up the hierarchy.
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    tap();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    // The same tap works again as soon as the group allows it, so no earlier refusal sticks.
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ChildWidgetsPassEventsToTheNearestParentHandler) {
    Pad* pad = MakePad("pad", 0, 0, 500, 500);
    // Lies on top of the pad and is hit first, but has no handler of its own.
    Image* icon = ImageBox("icon", pad, 10, 10, 50, 50);
    Touch(0, TouchPhase::Began, {20, 20});
    Frame();
    ASSERT_EQ(pad->Order(), "down ");
    auto* es = &world.Get<EventSystem>();
    // The raw press is the object under the finger; the other is the parent whose handler took the
    // event.
    EXPECT_EQ(es->pointer(0)->rawPointerPress.get(), &icon->gameObject());
    EXPECT_EQ(es->pointer(0)->pointerPress.get(), &pad->gameObject());
}

// Destroys its own object on press, as a panel closing itself would.
struct SelfClosing : Component, IPointerDownHandler, IPointerUpHandler {
    int ups = 0;
    // Asks for the destruction while the event system is still delivering this very press.
    void OnPointerDown(PointerEventData&) override { world().Destroy(&gameObject()); }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

TEST_F(Events, AHandlerThatDestroysItsWidgetEndsThePressSafely) {
    Image* img = ImageBox("closer", canvas, 0, 0, 100, 100);
    auto* closer = img->gameObject().AddComponent<SelfClosing>();
    // Turns false once the component is destroyed, whereas the raw pointer must not be used after
    // the first frame.
    Ref<SelfClosing> ref(closer);
    Touch(0, TouchPhase::Began, {10, 10});
    Frame();
    EXPECT_FALSE(ref);
    // 50 units would begin a drag and the lift would send a release, both meant for a widget that
    // no longer exists.
    Touch(0, TouchPhase::Moved, {60, 10});
    Touch(0, TouchPhase::Ended, {60, 10});
    Frame();
    EXPECT_FALSE(world.Get<EventSystem>().IsPointerOverGameObject(0));
}

TEST(Toggle, ChangesNotifyOnlyWhenAskedTo) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("toggle");
    auto* toggle = go->AddComponent<Toggle>();
    auto* check = world.CreateGameObject("check", &go->transform())->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    // Skips the listeners but still updates the check mark.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled()) << "the check mark follows the state";
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(false);
    EXPECT_TRUE(heard.empty()) << "no change, no notice";
    toggle->SetIsOn(true);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(check->enabled());

    PointerEventData e;
    // Called directly, so the toggle itself has to flip the state, tell the listeners and, further
    // down, refuse when it is not interactable.
    toggle->OnPointerClick(e);
    EXPECT_FALSE(toggle->isOn());
    toggle->interactable = false;
    toggle->OnPointerClick(e);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(UiEvent, ListenersMayRemoveThemselvesWhileCalled) {
    UiEvent<> ev;
    int a = 0, b = 0;
    // Must exist before the listener is added: the lambda captures it by reference and reads the
    // real handle when it is first called.
    int handle = 0;
    handle = ev.AddListener([&] {
        ++a;
        ev.RemoveListener(handle);
    });
    ev.AddListener([&] { ++b; });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(a, 1);
    // Two calls out of two: removing the first listener during the first Invoke did not make it
    // skip the second.
    EXPECT_EQ(b, 2);
}

}  // namespace
