/*
 * Paints a top-down raster plan of one level from a loaded world. It measures the box colliders,
 * takes the floor heights from the room volumes and gives each floor its own panel, side by side
 * in one image. Painter holds that image and turns world metres into pixels, picking the panel by
 * height. Paint is opaque, so the drawing order is the layering: slabs, walkable mesh, walls and
 * furniture, room outlines, places, quests, and last the caller's marks. The overload that takes
 * folders only prepares a world of its own, steps it once and hands it to the other.
 */
#include "game/content/LevelPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"
#include "game/enemies/Door.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/Room.h"
#include "game/hazards/TrapController.h"
#include "game/interaction/SavePlace.h"
#include "game/level/LevelController.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestObject.h"

namespace content {

namespace {

// A house 10 m wide gives 160 pixels of drawing, plus the margin on both sides: a panel of 208.
constexpr float kPixelsPerMetre = 16.f;
constexpr int kMargin = 24;
// Metres between samples of the walkable mesh, 4 pixels at the plan's scale. Halving it makes four
// times as many samples a floor.
constexpr float kNavStep = 0.25f;
// A room whose floor stands this much above the one below starts a new floor.
constexpr float kFloorGap = 1.5f;
// A box whose top stands this little above its floor is floor; one this tall is a wall.
constexpr float kSlabTop = 0.6f;
// Compared with the box's own height, while kSlabTop is compared with the height of its top above
// the floor base.
constexpr float kWallHeight = 1.5f;

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBackground{18, 18, 22};
constexpr Rgb kFloorSlab{52, 50, 48};
constexpr Rgb kNav{34, 86, 92};
constexpr Rgb kWall{150, 146, 140};
constexpr Rgb kFurniture{96, 82, 66};
constexpr Rgb kRoom{210, 180, 70};
constexpr Rgb kDoor{230, 120, 30};
constexpr Rgb kHide{70, 200, 90};
constexpr Rgb kTrap{220, 50, 200};
constexpr Rgb kPatrol{80, 120, 240};
constexpr Rgb kPlayer{255, 255, 255};
constexpr Rgb kMonster{230, 40, 40};
constexpr Rgb kQuest{255, 230, 120};
constexpr Rgb kLabelBack{0, 0, 0};

// 3x5 glyphs, one row a byte (three low bits, the highest on the left).
struct Glyph {
    char c;
    std::array<std::uint8_t, 5> rows;
};
// Label leaves a gap for a character that has no entry here, so a new mark letter needs its glyph
// added first.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'G', {7, 4, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}},
    {'S', {7, 4, 7, 1, 7}}, {'D', {6, 5, 5, 5, 6}}, {'F', {7, 4, 6, 4, 4}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'X', {5, 5, 2, 5, 5}},
};

// Starts inside out (min above max), so the first Add sets both corners. Until then the box has no
// usable size.
struct Box {
    engine::Vector3 min{std::numeric_limits<float>::max()};
    engine::Vector3 max{std::numeric_limits<float>::lowest()};
    void Add(const engine::Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// The upright box around a collider that may be turned: all eight corners go through the
// transform, since under rotation any of them can be the extreme one. A 2 m square turned by 45
// degrees comes out about 2.83 m wide.
Box WorldBox(const engine::BoxCollider& box) {
    Box b;
    const engine::Vector3 half = box.size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 (binary 101) is the corner at +x, -y, +z.
        engine::Vector3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        b.Add(box.transform().TransformPoint(box.center() + corner));
    }
    return b;
}

class Painter {
  public:
    // `floors` must be non-empty and ascending: FloorOf relies on the order and FloorBase indexes
    // without a check. `bounds` must hold at least one point, or the panel size has no meaning.
    Painter(std::vector<float> floors, const Box& bounds) : _floors(std::move(floors)), _bounds(bounds) {
        _panelWidth =
            static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) * kPixelsPerMetre)) + 2 * kMargin;
        _panelHeight =
            static_cast<int>(std::ceil((bounds.max.z - bounds.min.z) * kPixelsPerMetre)) + 2 * kMargin;
        _image.width = _panelWidth * static_cast<int>(_floors.size());
        _image.height = _panelHeight;
        // Every byte starts at 255, which sets the alpha for good: Fill writes only the three
        // colour bytes.
        _image.rgba.assign(static_cast<size_t>(_image.width) * static_cast<size_t>(_image.height) * 4, 255);
        Fill(0, 0, _image.width, _image.height, kBackground);
    }

    /// The floor a height belongs to: the highest floor base at most a little above it.
    int FloorOf(float y) const {
        // With bases 0 and 3, a height of 2.6 belongs to floor 1 (3 <= 3.1) and 2.4 to floor 0.
        // Anything below the lowest base also falls to floor 0.
        int floor = 0;
        for (size_t i = 0; i < _floors.size(); ++i) {
            if (_floors[i] <= y + 0.5f) {
                floor = static_cast<int>(i);
            }
        }
        return floor;
    }
    float FloorBase(int floor) const { return _floors[static_cast<size_t>(floor)]; }
    int floors() const { return static_cast<int>(_floors.size()); }

    int X(int floor, float x) const {
        return floor * _panelWidth + kMargin + static_cast<int>((x - _bounds.min.x) * kPixelsPerMetre);
    }
    // Z is flipped because the image is stored top row first: the largest z lands on the upper
    // margin, and smaller z goes down the picture.
    int Y(float z) const { return kMargin + static_cast<int>((_bounds.max.z - z) * kPixelsPerMetre); }

    // x1 and y1 are exclusive. The rectangle is clipped to the image, so callers may pass one that
    // is partly or wholly outside; in the latter case the loops do not run.
    void Fill(int x0, int y0, int x1, int y1, const Rgb& c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, _image.width);
        y1 = std::min(y1, _image.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                auto* p = &_image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(_image.width) + x) * 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
            }
        }
    }

    void FillBox(int floor, const Box& b, const Rgb& c) {
        // The top edge comes from max.z because Y flips the axis. The added pixel makes the far
        // edges inclusive, so a box thinner than one pixel still shows.
        Fill(X(floor, b.min.x), Y(b.max.z), X(floor, b.max.x) + 1, Y(b.min.z) + 1, c);
    }

    void Outline(int floor, const Box& b, const Rgb& c) {
        int x0 = X(floor, b.min.x), x1 = X(floor, b.max.x), y0 = Y(b.max.z), y1 = Y(b.min.z);
        Fill(x0, y0, x1 + 1, y0 + 1, c);
        Fill(x0, y1, x1 + 1, y1 + 1, c);
        Fill(x0, y0, x0 + 1, y1 + 1, c);
        Fill(x1, y0, x1 + 1, y1 + 1, c);
    }

    // A square rather than a disc, 2 * radius + 1 pixels a side: radius 5 gives 11. The height of
    // `p` selects the panel.
    void Dot(const engine::Vector3& p, int radius, const Rgb& c) {
        int floor = FloorOf(p.y);
        int x = X(floor, p.x), y = Y(p.z);
        Fill(x - radius, y - radius, x + radius + 1, y + radius + 1, c);
    }

    /// A line two pixels wide between two points of one floor; none across floors (the stairs).
    void Line(const engine::Vector3& a, const engine::Vector3& b, const Rgb& c) {
        const int floor = FloorOf(a.y);
        if (FloorOf(b.y) != floor) {
            return;
        }
        int x0 = X(floor, a.x), y0 = Y(a.z);
        const int x1 = X(floor, b.x), y1 = Y(b.z);
        // Bresenham's line with dy kept negative, so one error term serves all directions. From
        // (0,0) to (4,2) err starts at 2 and the pen visits (1,1), (2,1), (3,2) and (4,2).
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (true) {
            Fill(x0, y0, x0 + 2, y0 + 2, c);
            if (x0 == x1 && y0 == y1) {
                return;
            }
            // Taken once before both tests, so the step in x cannot sway the decision about y in
            // the same round.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    /// A label in a black box beside a point.
    void Label(const engine::Vector3& p, const std::string& text, const Rgb& c, bool below = false) {
        // Image pixels per glyph dot. A character takes 3 dots and a gap, 8 pixels, so "12" sits
        // in a box 18 wide and 14 high.
        constexpr int scale = 2;
        int floor = FloorOf(p.y);
        // Four pixels to the right just clears a dot of radius 3. The upper box ends 2 pixels
        // below the point and the lower one begins 4 below, so two labels at one point do not
        // overlap.
        int x = X(floor, p.x) + 4, y = Y(p.z) + (below ? 4 : -12);
        int w = static_cast<int>(text.size()) * 4 * scale + scale;
        Fill(x, y, x + w, y + 7 * scale, kLabelBack);
        for (size_t i = 0; i < text.size(); ++i) {
            const Glyph* g = nullptr;
            for (const Glyph& candidate : kGlyphs) {
                if (candidate.c == text[i]) {
                    g = &candidate;
                }
            }
            if (!g) {
                continue;
            }
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // 4 >> col tests the bits from left to right: 4, 2, then 1.
                    if (g->rows[static_cast<size_t>(row)] & (4 >> col)) {
                        int gx = x + scale + (static_cast<int>(i) * 4 + col) * scale;
                        int gy = y + scale + row * scale;
                        Fill(gx, gy, gx + scale, gy + scale, c);
                    }
                }
            }
        }
    }

    // Moves the pixels out, so the painter must not draw afterwards.
    PlanImage Take() { return std::move(_image); }

  private:
    std::vector<float> _floors;
    Box _bounds;
    int _panelWidth = 0;
    int _panelHeight = 0;
    PlanImage _image;
};

// Gathers the components of all loaded scenes in scene order. Objects already destroyed can still
// be in a scene's list and are passed over; an object with several T gives them all.
template <class T>
std::vector<T*> AllOf(engine::World& world) {
    std::vector<T*> found;
    for (engine::Scene* scene : world.loadedScenes()) {
        for (const auto& go : scene->objects()) {
            if (go->IsDestroyed()) {
                continue;
            }
            for (T* c : go->GetComponents<T>()) {
                found.push_back(c);
            }
        }
    }
    return found;
}

// Appends the single quests below `root` and leaves out the aggregators, so a group gets no mark
// of its own. A null root adds nothing.
void QuestsUnder(const engine::GameObject* root, std::vector<const QuestObject*>& out) {
    if (!root) {
        return;
    }
    for (auto* quest : root->GetComponentsInChildren<QuestObject>(true)) {
        if (!dynamic_cast<QuestAggregator*>(quest)) {
            out.push_back(quest);
        }
    }
}

}  // namespace

// `out` is written only on success; on failure `error` says why and `out` keeps what it had. If
// the scenes hold several controllers, the first one found decides.
bool DrawLevelPlan(engine::World& world, int level, PlanImage& out, std::string& error,
                   const PlanMarks* marks) {
    const auto controllers = AllOf<LevelController>(world);
    if (controllers.empty()) {
        error = "the scene has no LevelController";
        return false;
    }
    const LevelController& controller = *controllers.front();
    // The range is tested first, so the slot lookup behind it cannot run past the list. A slot
    // left empty is refused like a missing level.
    if (level < 1 || level > static_cast<int>(controller.Levels.size()) ||
        !controller.Levels[static_cast<size_t>(level - 1)]) {
        error = "no level " + std::to_string(level) + " (the house has " +
                std::to_string(controller.Levels.size()) + ")";
        return false;
    }
    const LevelGoal& goal = *controller.Levels[static_cast<size_t>(level - 1)];

    // Solid boxes are the house; trigger boxes on rooms are their volumes.
    Box bounds;
    std::vector<Box> solids;
    std::vector<Box> rooms;
    for (auto* box : AllOf<engine::BoxCollider>(world)) {
        Box b = WorldBox(*box);
        // A box on a Room object counts as its volume whether or not it is a trigger. Other
        // triggers are dropped and do not widen the bounds.
        if (box->gameObject().GetComponent<Room>()) {
            rooms.push_back(b);
        } else if (!box->isTrigger()) {
            solids.push_back(b);
        } else {
            continue;
        }
        bounds.Add(b.min);
        bounds.Add(b.max);
    }
    // With no box at all the bounds would still be inside out, and the painter could not size its
    // panels.
    if (solids.empty()) {
        error = "the scene has nothing solid to draw";
        return false;
    }

    std::vector<float> bases;
    for (const Box& r : rooms) {
        bases.push_back(r.min.y);
    }
    std::sort(bases.begin(), bases.end());
    std::vector<float> floors;
    for (float y : bases) {
        // Compared with the last floor kept, not with the previous room. Bases 0, 0.2 and 3.1 give
        // floors 0 and 3.1; the room at 0.2 joins the first.
        if (floors.empty() || y > floors.back() + kFloorGap) {
            floors.push_back(y);
        }
    }
    if (floors.empty()) {
        // No rooms to tell the floors: one floor, the top of whatever the player starts on.
        float base = bounds.min.y;
        // Of the boxes under the start point, the highest top not above it wins, with 0.1 m
        // allowed for a start set slightly into the floor. Without a start the lowest point of the
        // house remains.
        if (goal.StartTransform) {
            const engine::Vector3 s = goal.StartTransform->position();
            for (const Box& b : solids) {
                if (s.x >= b.min.x && s.x <= b.max.x && s.z >= b.min.z && s.z <= b.max.z &&
                    b.max.y <= s.y + 0.1f) {
                    base = std::max(base, b.max.y);
                }
            }
        }
        floors.push_back(base);
    }

    // `floors` is moved from here on; ask the painter for heights instead.
    Painter paint(std::move(floors), bounds);
    // Slabs first (drawn on the floor they carry), the walkable mesh over them, then what
    // stands on the floors: walls, and lower boxes as furniture.
    auto isSlab = [&](const Box& b) { return b.max.y - paint.FloorBase(paint.FloorOf(b.max.y)) < kSlabTop; };
    // A slab is placed by its top, since it carries the floor above it: with bases 0 and 3, one
    // topping out at 2.9 is painted on floor 1.
    for (const Box& b : solids) {
        if (isSlab(b)) {
            paint.FillBox(paint.FloorOf(b.max.y), b, kFloorSlab);
        }
    }
    auto& nav = world.Get<engine::NavMeshSystem>();
    for (int floor = 0; floor < paint.floors(); ++floor) {
        const float base = paint.FloorBase(floor);
        for (float z = bounds.min.z; z <= bounds.max.z; z += kNavStep) {
            for (float x = bounds.min.x; x <= bounds.max.x; x += kNavStep) {
                engine::NavMeshHit hit;
                // The sample may snap to a mesh point off to the side. Accepting only hits within
                // half a step (0.125 m) keeps the paint from spreading past the mesh edge, and the
                // floor test drops hits that belong to another panel.
                if (nav.SamplePosition({x, base + 0.3f, z}, hit, 0.6f, engine::NavMesh::AllAreas) &&
                    std::abs(hit.position.x - x) < kNavStep * 0.5f &&
                    std::abs(hit.position.z - z) < kNavStep * 0.5f &&
                    paint.FloorOf(hit.position.y) == floor) {
                    // Centred on the sample, so neighbouring cells join up. Its height stays 0
                    // because FillBox reads only x and z.
                    Box cell;
                    cell.Add({x - kNavStep * 0.5f, 0, z - kNavStep * 0.5f});
                    cell.Add({x + kNavStep * 0.5f, 0, z + kNavStep * 0.5f});
                    paint.FillBox(floor, cell, kNav);
                }
            }
        }
    }
    for (const Box& b : solids) {
        if (!isSlab(b)) {
            // Placed by its foot, unlike a slab. On a floor at 0, a box from 0 to 0.9 is
            // furniture, and one from 0 to 1.5 already counts as a wall.
            paint.FillBox(paint.FloorOf(b.min.y), b, b.max.y - b.min.y >= kWallHeight ? kWall : kFurniture);
        }
    }
    // Outlined, not filled, to keep the mesh and furniture inside visible.
    for (const Box& r : rooms) {
        paint.Outline(paint.FloorOf(r.min.y), r, kRoom);
    }

    for (auto* door : AllOf<Assets::Scripts::Enviroment::Door>(world)) {
        paint.Dot(door->transform().position(), 5, kDoor);
    }
    for (auto* hide : AllOf<SavePlace>(world)) {
        paint.Dot(hide->transform().position(), 4, kHide);
    }
    for (auto* traps : AllOf<TrapController>(world)) {
        for (const auto& p : traps->GenerationPoints) {
            // Slots in the point lists can be empty.
            if (p) {
                paint.Dot(p->position(), 2, kTrap);
            }
        }
    }
    for (auto* points : AllOf<EnemyPoints>(world)) {
        for (const auto& p : points->_points) {
            if (p) {
                paint.Dot(p->position(), 3, kPatrol);
            }
        }
    }
    if (goal.StartTransform) {
        paint.Dot(goal.StartTransform->position(), 5, kPlayer);
    }
    // Drawn after the player's dot at the same size, so it covers that one if the two starts
    // coincide.
    if (goal.EnemyStartTransform) {
        paint.Dot(goal.EnemyStartTransform->position(), 5, kMonster);
    }

    // The main sequence by its order, then what the level wants besides.
    int step = 0;
    if (goal.MainSequence) {
        // Only direct children count, in their order under the sequence. A child without a quest
        // does not use up a number, so the labels run 1, 2, 3 without gaps.
        for (engine::Transform* child : goal.MainSequence->transform().children()) {
            if (child->gameObject().GetComponent<QuestObject>()) {
                paint.Dot(child->position(), 3, kQuest);
                paint.Label(child->position(), std::to_string(++step), kQuest);
            }
        }
    }
    // All quests below one root share the same letter; their order has no meaning here, unlike the
    // numbered sequence.
    auto mark = [&](const engine::GameObject* root, const std::string& letter) {
        std::vector<const QuestObject*> quests;
        QuestsUnder(root, quests);
        for (const QuestObject* q : quests) {
            paint.Dot(q->transform().position(), 3, kQuest);
            paint.Label(q->transform().position(), letter, kQuest);
        }
    };
    if (goal.GenetatorParts) {
        mark(&goal.GenetatorParts->gameObject(), "P");
    }
    if (goal.Generator) {
        mark(&goal.Generator->gameObject(), "G");
    }
    if (goal.Secrets) {
        mark(&goal.Secrets->gameObject(), "S");
    }
    if (marks) {
        for (const PlanMarks::Route& route : marks->routes) {
            // Starts at 1 because a segment needs two points: a route with none or one draws
            // nothing.
            for (size_t i = 1; i < route.points.size(); ++i) {
                paint.Line(route.points[i - 1], route.points[i], route.colour);
            }
        }
        for (const PlanMarks::Mark& m : marks->marks) {
            paint.Dot(m.at, 4, m.colour);
            // Even an empty label would leave a black strip 2 pixels wide.
            if (!m.label.empty()) {
                paint.Label(m.at, m.label, m.colour, m.labelBelow);
            }
        }
    }

    out = paint.Take();
    return true;
}

bool DrawLevelPlan(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   const std::string& scene, int level, PlanImage& out, std::string& error) {
    // Registered before the load, which has to create the game's components from the scene.
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    // Lives only for this call; the finished image holds its own pixels and outlasts it.
    engine::World world({1, contentDir.string(), dataDir.string()});
    if (!engine::PrepareWorldAndLoad(world, scene, error)) {
        return false;
    }
    world.Step(1.f / 60.f);  // the goals' objects are awake and their groups collected
    return DrawLevelPlan(world, level, out, error);
}

}  // namespace content
