// Where the window end-to-end tests click: walks the flow a player takes from the consent panel
// through the menu, the level selection and the loading panel into level 1 and its pause
// panel, headless, at the window's size, and prints the centre of each widget pressed on the
// way in window pixels (top-left origin, as xdotool takes them), so the clicks follow the
// layout the content has now.
//
//   e2e_layout CONTENT_DIR WIDTH HEIGHT  ->  lines "name x y"
//
// Exit 1, naming the step, when the flow cannot be walked.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSetup.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/input/Joystick.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/SceneLoader.h"
#include "game/services/GdprPanel.h"

namespace {

// Drives the world by hand and acts on widgets by their centres. Call Print before Tap for the
// same widget: Print reports a missing one, while Tap and Centre dereference it unchecked.
struct Walk {
    engine::World& world;
    int height;

    void Step(double seconds) {
        // Rounded to whole 60 Hz steps: 0.5 s gives 30 and 1/60 s gives 1. Truncating could lose a
        // step when the product lands just under a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            world.Step(1.f / 60.f);
        }
    }
    engine::Vector2 Centre(const engine::Component* widget) const {
        return widget->gameObject().GetComponent<engine::RectTransform>()->worldRect().center();
    }
    bool Print(const char* name, const engine::Component* widget) const {
        // Callers pass button references that may be empty, so null is an expected input here and
        // is reported by name.
        if (!widget || !widget->gameObject().GetComponent<engine::RectTransform>()) {
            std::fprintf(stderr, "e2e_layout: no %s\n", name);
            return false;
        }
        const engine::Vector2 c = Centre(widget);
        // World rectangles count y from the bottom and window pixels from the top, hence the
        // subtraction: at height 720 a centre at y = 100 prints as 620.
        std::printf("%s %d %d\n", name, static_cast<int>(std::lround(c.x)),
                    static_cast<int>(std::lround(height - c.y)));
        return true;
    }
    void Tap(const engine::Component* widget) {
        auto& input = world.Get<engine::InputState>();
        // The touch takes the centre as it is, without the flip that Print applies.
        const engine::Vector2 at = Centre(widget);
        input.InjectTouch(0, engine::TouchPhase::Began, at);
        // One step between press and release lets the world see the touch begin before it ends,
        // and the step after the release lets it see the end.
        Step(1 / 60.0);
        input.InjectTouch(0, engine::TouchPhase::Ended, at);
        Step(1 / 60.0);
    }
};

// Returns the exit code, so a caller can name the step and leave in one statement.
int Fail(const char* step) {
    std::fprintf(stderr, "e2e_layout: %s\n", step);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_layout CONTENT_DIR WIDTH HEIGHT\n");
        // A wrong call exits with 2, which keeps it apart from the 1 of a walk that failed.
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    // Also catches arguments that are not numbers, since atoi turns those into 0.
    if (width < 160 || height < 120) {
        return Fail("the size is too small");
    }
    engine::log::Init(engine::log::Level::Off);
    namespace fs = std::filesystem;
    // The process number in the name keeps two runs at the same time out of each other's data.
    const fs::path data = fs::temp_directory_path() / ("stillhouse-e2e-layout-" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same number would spoil the fresh start that
    // the consent check below relies on.
    fs::remove_all(data);
    fs::create_directories(data);
    int rc = 0;
    {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        // Lives in the inner block so that it is destroyed before its data directory is removed at
        // the end.
        engine::World world(engine::WorldOptions{1, argv[1], data.string()});
        world.MakeCurrent();
        std::string error;
        if (!engine::PrepareWorld(world, error)) {
            return Fail(error.c_str());
        }
        world.Get<engine::Screen>().SetResolution(width, height);
        // The walk presses with touches and later looks for the joystick and the action button, so
        // the input type is fixed before the first scene loads.
        world.Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
        Walk w{world, height};
        // The lambda lets any step stop the walk with a return while the clean-up after the block
        // still runs. Lines printed before a failure stay in the output, so a reader must check
        // the exit code too.
        rc = [&] {
            if (!world.sceneManager().LoadScene("Menu")) {
                return Fail("the menu does not load");
            }
            w.Step(0.5);
            GdprPanel* consent = world.FindObjectOfType<GdprPanel>();
            if (!consent || !consent->AcceptButton) {
                return Fail("a fresh start shows no consent panel");
            }
            if (!w.Print("consent", consent->AcceptButton.get())) {
                return 1;
            }
            w.Tap(consent->AcceptButton.get());
            // The waits are simulated time: this one is 150 steps run back to back, with no
            // sleeping.
            w.Step(2.5);
            MainMenu* menu = MainMenu::Instance.get();
            if (!menu || !w.Print("play", menu->PlayButton.get())) {
                return Fail("no menu after the consent");
            }
            w.Tap(menu->PlayButton.get());
            w.Step(1.2);
            LevelSlotUI* first = nullptr;
            for (engine::Transform* child : menu->SelectorMenu->Container->children()) {
                auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
                // Slots count from 0, so level 1 has index 0. Children without a LevelSlotUI are
                // passed over.
                if (slot && slot->index() == 0) {
                    first = slot;
                }
            }
            if (!first || !w.Print("slot1", first)) {
                return Fail("no slot for level 1");
            }
            w.Tap(first);
            w.Step(2);
            SceneLoader* loader = SceneLoader::Instance.get();
            // The level must have finished loading within the 2 s just stepped; the panel then
            // waits for its continue button.
            if (!loader || loader->isLoading()) {
                return Fail("the level did not load behind the panel");
            }
            if (!w.Print("loading", loader->ContinueButton.get())) {
                return 1;
            }
            w.Tap(loader->ContinueButton.get());
            w.Step(0.6);
            auto* stick = world.FindObjectOfType<InputSpace::Joystick>();
            if (!stick || !w.Print("stick", stick)) {
                return Fail("the level has no joystick");
            }
            if (!ControlView::Instance || !w.Print("action", ControlView::Instance->buttonAction())) {
                return Fail("the level has no action button");
            }
            // Printed but not tapped: only the position is wanted here, and the walk goes on to
            // the pause button.
            if (!EndLevelPanel::Instance || !w.Print("endok", EndLevelPanel::Instance->OkButton.get())) {
                return Fail("the level has no end panel");
            }
            MainGamePanel* hud = MainGamePanel::Instance.get();
            if (!hud || !w.Print("pause", hud->PauseButton.get())) {
                return Fail("the HUD has no pause button");
            }
            w.Tap(hud->PauseButton.get());
            w.Step(0.8);
            PausePanel* pause = PausePanel::Instance.get();
            // Proves that the tap at the computed centre really reached the pause button, not just
            // that the button exists.
            if (!pause || !pause->isShown()) {
                return Fail("the pause button shows no pause panel");
            }
            if (!w.Print("resume", pause->ResumeButton.get())) {
                return 1;
            }
            return 0;
        }();
    }
    fs::remove_all(data);
    return rc;
}
