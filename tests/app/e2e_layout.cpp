// Where the window end-to-end tests click: walks the flow a player takes from the consent panel
// through the menu, the level selection and the loading panel into level 1 and its pause
// panel, headless, at the window's size, and prints the centre of each widget pressed on the
// way in window pixels (top-left origin, as xdotool takes them), so the clicks follow the
// layout the content has now.
//
//   e2e_layout CONTENT_DIR WIDTH HEIGHT  ->  lines "name x y"
//
// Exit 1, naming the step, when the flow cannot be walked.
//
//   e2e_layout --screens CONTENT_DIR SHOTS_DIR
//
// Walks the same flow at 4:3, 16:9, 19.5:9, 21:9 and 20:9 (1280x720 up to 3200x1440), takes a
// screenshot of the menu, the settings, the level selection, the HUD, the pause, end and death
// panels (drawn without a display), and checks on each that no widget leaves the screen and
// none overlaps another. Exit 1 with every fault named.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/Screenshot.h"
#include "engine/input/InputState.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"
#include "game/GameSetup.h"
#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/input/Joystick.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/SceneLoader.h"
#include "game/services/GdprPanel.h"
#include "game/settings/SettingsPanel.h"

namespace {

// Plays the part of the player in a headless world: runs frames, finds widgets and taps them. It
// only refers to the world, which must outlive it. Height is the window's, needed because UI
// rectangles count y from the bottom and the printed positions from the top.
struct Walk {
    engine::World& world;
    int height;

    void Step(double seconds) {
        // Rounded, not truncated, so that Step(1 / 60.0) is one frame even if the product falls a
        // hair below 1. Step(0.1) runs 6 frames, Step(2.5) runs 150.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) {
            world.Step(1.f / 60.f);
        }
    }
    // The widget must sit on a RectTransform; Print tests for that first, Tap leaves it to its
    // caller.
    engine::Vector2 Centre(const engine::Component* widget) const {
        return widget->gameObject().GetComponent<engine::RectTransform>()->worldRect().center();
    }
    // Takes null, so callers can pass a button reference straight in; a missing widget is named on
    // stderr and gives false.
    bool Print(const char* name, const engine::Component* widget) const {
        if (!widget || !widget->gameObject().GetComponent<engine::RectTransform>()) {
            std::fprintf(stderr, "e2e_layout: no %s\n", name);
            return false;
        }
        const engine::Vector2 c = Centre(widget);
        // Flips y: at height 720 a centre at y 100 from the bottom is printed as 620.
        std::printf("%s %d %d\n", name, static_cast<int>(std::lround(c.x)),
                    static_cast<int>(std::lround(height - c.y)));
        return true;
    }
    // Press and release fall in separate frames, so the UI sees a finger held down and then
    // lifted. The point is taken once, before the press, so both land on the same spot even if the
    // widget moves in between.
    void Tap(const engine::Component* widget) {
        auto& input = world.Get<engine::InputState>();
        const engine::Vector2 at = Centre(widget);
        input.InjectTouch(0, engine::TouchPhase::Began, at);
        Step(1 / 60.0);
        input.InjectTouch(0, engine::TouchPhase::Ended, at);
        Step(1 / 60.0);
    }
};

// Returns the exit code, so a step can end the walk with "return Fail(...)".
int Fail(const char* step) {
    std::fprintf(stderr, "e2e_layout: %s\n", step);
    return 1;
}

// ---- the screens check ----

struct Shape {
    // Tells widgets apart and serves the ancestor test; for a button it is the object that holds
    // the Selectable, not its label.
    const engine::GameObject* object;
    // In screen pixels with y going up; for a text it is the estimated extent of the words, not
    // the box.
    engine::Rect rect;
    std::string name;
    std::string text;  // a text's words: a glow drawn under the same words is one widget
};

// Where a text's glyphs fall in its rectangle (a text's box is often far wider than its words):
// about 0.56 em per character, 1 em per line (cap top to descender), wrapped at the box's width, placed by
// its anchor.
engine::Rect TextExtent(const engine::Text& text, const engine::Rect& box, float scale) {
    // The estimate needs just the longest line's character count and the number of lines.
    int longest = 0, lines = 0, count = 0;
    bool tag = false;
    const auto endLine = [&] {
        longest = std::max(longest, count);
        ++lines;
        count = 0;
    };
    for (size_t i = 0; i < text.text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text.text[i]);
        if (c == '\n') {
            endLine();
            continue;
        }
        // The order of these three tests keeps both brackets out of the count: the tag opens
        // before counting and closes after it, so "<b>Hi</b>" counts 2.
        if (text.richText && c == '<') tag = true;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter counts once.
        if (!tag && (c & 0xC0) != 0x80) ++count;
        if (text.richText && c == '>') tag = false;
    }
    // The last line has no newline to end it; an empty text therefore comes out as one line of no
    // width.
    endLine();
    const float em = static_cast<float>(text.fontSize) * scale;
    float width = static_cast<float>(longest) * 0.56f * em;
    // Words wider than the box wrap: 500 wide in a box of 200 gives ceil(2.5) - 1 = 2 more lines,
    // and the width becomes 200. A box of no width is left out, which also avoids the division by
    // zero.
    if (width > box.width && box.width > 0) {
        lines += static_cast<int>(std::ceil(width / box.width)) - 1;
        width = box.width;
    }
    const float height = std::min(box.height, static_cast<float>(lines) * em * text.lineSpacing);
    // The alignment value is read as a grid of three by three, row by row from the upper left: 5
    // gives column 2 (right) and row 1 (middle). The top row hangs from yMax, as y goes up.
    const int a = static_cast<int>(text.alignment);
    const float x = a % 3 == 0 ? box.x : a % 3 == 1 ? box.x + (box.width - width) / 2 : box.xMax() - width;
    const float y = a / 3 == 0 ? box.yMax() - height : a / 3 == 1 ? box.y + (box.height - height) / 2 : box.y;
    return {x, y, width, height};
}

// Starts at the parent, so an object is not its own ancestor.
bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::Transform* t = b->transform().parent(); t; t = t->parent()) {
        if (&t->gameObject() == a) return true;
    }
    return false;
}

// The parent's name is put in front because many widgets may share a plain name; a root object
// gives its own name alone.
std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    const engine::Transform* parent = go->transform().parent();
    if (parent) path = parent->gameObject().name() + "/" + path;
    return path;
}

// What a player reads or presses: buttons and toggles, texts outside them, and icons (images with
// a picture) outside them. Backdrops and dims are images without a picture or nearly full-screen.
std::vector<Shape> Widgets(engine::World& world, int width, int height) {
    // Filled in draw order, back to front, which is what lets a full backdrop discard everything
    // listed so far.
    std::vector<Shape> out;
    for (const engine::UiDrawItem& item : world.Get<engine::EventSystem>().BuildDrawList()) {
        // Items faded almost to nothing are skipped, so a panel that is still active but invisible
        // causes no faults.
        if (!item.graphic || item.alpha < 0.05f) continue;
        const engine::GameObject* go = &item.graphic->gameObject();
        // A nearly opaque backdrop over the whole screen hides what was drawn before it.
        if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
            image && !image->sprite && item.alpha >= 0.9f && item.rect.width >= width - 1 &&
            item.rect.height >= height - 1) {
            // Only what is drawn later can still be seen, so a menu under a solid panel does not
            // count as overlapping it. The backdrop itself is not listed.
            out.clear();
            continue;
        }
        // The search includes the object itself: a graphic on the button's own object stands for
        // the whole button, and those on its children are dropped below.
        const engine::Selectable* owner = go->GetComponentInParent<engine::Selectable>();
        const engine::GameObject* widget = nullptr;
        engine::Rect rect = item.rect;
        std::string words;
        if (owner) {
            widget = &owner->gameObject();
            if (widget != go) continue;  // its label or icon: part of the button
        } else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
            if (text->text.empty()) continue;
            widget = go;
            rect = TextExtent(*text, item.rect, item.scale);
            words = text->text;
        } else if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
            // The share of the screen tells an icon from a picture backdrop. At 1280x720 an image
            // of 600x300 covers about 0.20 and is kept; one of 700x400 covers about 0.30 and is
            // skipped.
            const float share = item.rect.width * item.rect.height / (static_cast<float>(width) * height);
            if (!image->sprite || share > 0.25f) continue;
            widget = go;
        }
        if (!widget) continue;
        // One object may be drawn by several items; the first one gives the rectangle.
        bool seen = false;
        for (const Shape& s : out) seen = seen || s.object == widget;
        if (!seen) out.push_back({widget, rect, PathOf(widget), words});
    }
    return out;
}

// Returns the number of faults and goes on after each, so one run names them all.
int CheckScreen(engine::World& world, const std::string& label, int width, int height) {
    int faults = 0;
    const std::vector<Shape> shapes = Widgets(world, width, height);
    constexpr float slack = 1.5f;  // pixels of rounding
    for (const Shape& s : shapes) {
        if (s.rect.xMin() < -slack || s.rect.yMin() < -slack || s.rect.xMax() > width + slack ||
            s.rect.yMax() > height + slack) {
            std::printf("FAIL %s: %s leaves the screen (%.0f,%.0f %.0fx%.0f)\n", label.c_str(),
                        s.name.c_str(), s.rect.x, s.rect.y, s.rect.width, s.rect.height);
            ++faults;
        }
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Starting after i compares each pair once and no widget with itself.
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            const Shape &a = shapes[i], &b = shapes[j];
            // A child lies on its parent by design.
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            if (!a.text.empty() && a.text == b.text) continue;  // a glow or shadow of the same words
            // Width and height of the shared area, negative when the two lie apart. Both must
            // exceed the slack: spans 0 to 100 and 98 to 200 share 2 pixels and count, while 99 to
            // 200 share 1 and pass.
            const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.xMin(), b.rect.xMin());
            const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.yMin(), b.rect.yMin());
            if (w > slack && h > slack) {
                std::printf("FAIL %s: %s overlaps %s\n", label.c_str(), a.name.c_str(), b.name.c_str());
                ++faults;
            }
        }
    }
    return faults;
}

struct Shooter {
    // Not owned; null when there is no GL, and Shoot then does nothing while the layout checks
    // still run.
    engine::gl::GlRenderer* renderer = nullptr;
    std::string folder;
    // Kept between shots, so the buffer can be used again.
    std::vector<std::uint8_t> pixels;

    void Shoot(engine::World& world, const std::string& name, int width, int height) {
        if (!renderer) return;
        engine::gl::RenderTarget target;
        std::string error;
        if (!target.Create(width, height, error)) {
            // A shot that cannot be taken is reported but is no fault: the result rests on the
            // layout alone.
            std::fprintf(stderr, "e2e_layout: no %dx%d target: %s\n", width, height, error.c_str());
            return;
        }
        target.Bind();
        renderer->Render(world, width, height);
        engine::gl::ReadPixels(width, height, pixels);
        if (!engine::gl::WritePng(folder + "/" + name + ".png", width, height, pixels, error)) {
            std::fprintf(stderr, "e2e_layout: %s\n", error.c_str());
        }
    }
};

// One size: the flow from the menu to the death panel, each screen shot and checked.
int Screens(const char* content, const std::filesystem::path& data, int width, int height, Shooter& shooter) {
    // Each size gets its own world over an empty data folder, so the walk starts as a first
    // launch, with the consent panel.
    engine::World world(engine::WorldOptions{1, content, data.string()});
    world.MakeCurrent();
    std::string error;
    if (!engine::PrepareWorld(world, error)) return Fail(error.c_str());
    // Size and input type are set before the first scene loads, so its panels come up with the
    // touch controls at the size under test.
    world.Get<engine::Screen>().SetResolution(width, height);
    world.Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
    Walk w{world, height};
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    int faults = 0;
    // Faults add up over the screens and the walk goes on; only a step that cannot be taken ends
    // it early, through Fail.
    const auto screen = [&](const char* name) {
        faults += CheckScreen(world, size + " " + name, width, height);
        shooter.Shoot(world, size + "-" + name, width, height);
    };
    if (!world.sceneManager().LoadScene("Menu")) return Fail("the menu does not load");
    w.Step(0.5);
    GdprPanel* consent = world.FindObjectOfType<GdprPanel>();
    if (!consent || !consent->AcceptButton) return Fail("a fresh start shows no consent panel");
    screen("consent");
    w.Tap(consent->AcceptButton.get());
    w.Step(3.2);
    MainMenu* menu = MainMenu::Instance.get();
    if (!menu) return Fail("no menu after the consent");
    screen("menu");
    // Opened directly, not by a tap on the menu's button, and closed again before the next tap,
    // which has to reach the Play button underneath.
    SettingsPanel* settings = SettingsPanel::Open();
    w.Step(0.1);
    screen("settings");
    settings->Close();
    w.Step(0.1);
    w.Tap(menu->PlayButton.get());
    w.Step(1.2);
    screen("selection");
    LevelSlotUI* first = nullptr;
    for (engine::Transform* child : menu->SelectorMenu->Container->children()) {
        auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
        // The slot is found by its index and not by its place among the children, some of which
        // may be no slots at all.
        if (slot && slot->index() == 0) first = slot;
    }
    if (!first) return Fail("no slot for level 1");
    w.Tap(first);
    w.Step(2);
    SceneLoader* loader = SceneLoader::Instance.get();
    // Loading must be over while the panel still waits for its button, which is tapped next.
    if (!loader || loader->isLoading()) return Fail("the level did not load behind the panel");
    w.Tap(loader->ContinueButton.get());
    w.Step(1.5);
    screen("hud");
    // Captions of a growl behind on the left, a door twice on the right that the monster heard,
    // and the player's own steps.
    if (const engine::Transform* ears = CaptionFeed::Instance().Listener()) {
        CaptionFeed& feed = CaptionFeed::Instance();
        const engine::Vector3 at = ears->position(), ahead = ears->forward(), right = ears->right();
        feed.Report(CaptionCategory::Monster, Terms::CaptionMonsterVoice, at - ahead * 6.f - right * 3.f,
                    0.9f, true);
        feed.Report(CaptionCategory::Environment, Terms::CaptionDoor, at + right * 4.f + ahead, 0.7f, true);
        feed.Report(CaptionCategory::Environment, Terms::CaptionDoor, at + right * 4.f + ahead, 0.7f, true);
        feed.MarkHeard(at + right * 4.f + ahead);
        feed.Report(CaptionCategory::Player, Terms::CaptionFootsteps, at, 0.5f, false);
        w.Step(0.1);
        screen("captions");
    }
    MainGamePanel* hud = MainGamePanel::Instance.get();
    if (!hud) return Fail("no HUD");
    w.Tap(hud->PauseButton.get());
    w.Step(0.8);
    screen("pause");
    PausePanel* pause = PausePanel::Instance.get();
    if (!pause) return Fail("no pause panel");
    // The pause is ended first, so the end panel is not staged on top of it.
    w.Tap(pause->ResumeButton.get());
    w.Step(0.8);
    EndLevelPanel* end = EndLevelPanel::Instance.get();
    if (!end) return Fail("no end panel");
    end->ShowPanel(engine::TimeSpan::FromParts(0, 0, 3, 7, 0), true, 1, 3);
    w.Step(2.2);
    screen("end");
    end->gameObject().SetActive(false);  // staged: a level that ends does not also kill the player
    DeathPanel* death = DeathPanel::Instance.get();
    if (!death) return Fail("no death panel");
    death->Show();
    w.Step(1.2);
    screen("death");
    // Layout faults and a broken walk give the same code; the printed lines tell them apart.
    return faults > 0 ? 1 : 0;
}

int RunScreens(const char* content, const char* shots) {
    namespace fs = std::filesystem;
    fs::create_directories(shots);
    // Declared before the renderer, so the context is there for as long as the renderer is.
    engine::gl::HeadlessContext context;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    Shooter shooter;
    shooter.folder = shots;
    std::string error;
    if (context.Create(error)) {
        renderer = std::make_unique<engine::gl::GlRenderer>();
        if (renderer->Init(engine::gl::GlslDialect::Core330, error)) {
            renderer->settings.renderScale = 0.5f;  // the world's detail does not matter here
            // Set only after Init succeeds: a renderer that failed is never used for a shot.
            shooter.renderer = renderer.get();
        } else {
            std::printf("no screenshots: %s\n", error.c_str());
        }
    } else {
        std::printf("no screenshots (no GL here): %s\n", error.c_str());
    }
    // Done once for all sizes, before the first world is built.
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    struct Size {
        int w, h;
    };
    // 4:3, 16:9, 19.5:9, 21:9, and the largest phone screens (20:9).
    const Size sizes[] = {{1440, 1080}, {1280, 720}, {2340, 1080}, {2520, 1080}, {3200, 1440}};
    int rc = 0;
    for (const Size& s : sizes) {
        // The process id keeps runs at the same time apart, and the width keeps the sizes apart,
        // which works because no two sizes in the list share one.
        const fs::path data =
            fs::temp_directory_path() /
            ("stillhouse-e2e-screens-" + std::to_string(::getpid()) + "-" + std::to_string(s.w));
        // A folder left by an earlier run under the same id could hold a stored consent, and the
        // consent panel would not show.
        fs::remove_all(data);
        fs::create_directories(data);
        const int r = Screens(content, data, s.w, s.h, shooter);
        std::printf("%s %dx%d\n", r == 0 ? "ok" : "FAILED", s.w, s.h);
        // One failure sticks, and the sizes after it are still checked.
        rc = std::max(rc, r);
        fs::remove_all(data);
    }
    // Destroyed by hand while the context still exists; the shooter's pointer is not used after
    // this.
    renderer.reset();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested first, because both forms have four arguments and the plain form would read the
    // content folder as the width.
    if (argc == 4 && std::string(argv[1]) == "--screens") {
        engine::log::Init(engine::log::Level::Off);
        return RunScreens(argv[2], argv[3]);
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: e2e_layout CONTENT_DIR WIDTH HEIGHT\n");
        // Wrong usage gives 2, so a script can tell it from a walk that failed with 1.
        return 2;
    }
    // Text that is no number gives 0 here and is turned down by the minimum size below.
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width < 160 || height < 120) {
        return Fail("the size is too small");
    }
    engine::log::Init(engine::log::Level::Off);
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("stillhouse-e2e-layout-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    int rc = 0;
    {
        // The inner block ends the world's life before its data folder is removed.
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        engine::World world(engine::WorldOptions{1, argv[1], data.string()});
        world.MakeCurrent();
        std::string error;
        if (!engine::PrepareWorld(world, error)) {
            return Fail(error.c_str());
        }
        world.Get<engine::Screen>().SetResolution(width, height);
        world.Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
        Walk w{world, height};
        // A lambda, so that a failed step can return at once and the folder is still removed at
        // the end.
        rc = [&] {
            if (!world.sceneManager().LoadScene("Menu")) {
                return Fail("the menu does not load");
            }
            w.Step(0.5);
            GdprPanel* consent = world.FindObjectOfType<GdprPanel>();
            if (!consent || !consent->AcceptButton) {
                return Fail("a fresh start shows no consent panel");
            }
            // Each position is printed before the widget is tapped, while it is still in its place
            // on the screen.
            if (!w.Print("consent", consent->AcceptButton.get())) {
                return 1;
            }
            w.Tap(consent->AcceptButton.get());
            w.Step(2.5);
            MainMenu* menu = MainMenu::Instance.get();
            if (!menu || !w.Print("play", menu->PlayButton.get())) {
                return Fail("no menu after the consent");
            }
            // Only located, not tapped: the walk goes on through Play.
            if (!w.Print("settings", menu->SettingsButton.get())) {
                return 1;
            }
            w.Tap(menu->PlayButton.get());
            w.Step(1.2);
            LevelSlotUI* first = nullptr;
            for (engine::Transform* child : menu->SelectorMenu->Container->children()) {
                auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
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
            // The continue button is of use only once loading is over, so its position is taken
            // after this test.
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
            // The end panel is not shown on this walk; the level only has to contain it for its
            // button to be located.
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
            // The panel exists before it is shown, so its presence alone would not prove that the
            // tap reached the pause button.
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
