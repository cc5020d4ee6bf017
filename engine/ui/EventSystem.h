#pragma once
// Turns this frame's pointer changes (InputState::pointerChanges) into UI events, at
// FramePhase::PointerEvents, before any component's per-frame step. Per pointer id it finds
// the top-most widget that takes touches (graphics with raycastTarget, under a root canvas;
// canvases by sortingOrder, then hierarchy order; groups that do not block are passed
// through), and delivers down / up / click / begin-drag / drag / end-drag to the handler
// interfaces (PointerHandlers.h) of that object or its nearest parent with such a handler.
// A pointer keeps delivering drag and up to the objects it pressed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Canvas;
class GameObject;
class World;
class InputState;

class EventSystem final : public WorldSystem {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    /// Pixels a held pointer must move from its press before a drag begins.
    float dragThreshold = 10.0f;
    /// While false no events are delivered.
    bool sendEvents = true;

    /// The event system of the world running the frame.
    static EventSystem& Current();

    /// Whether the pointer (a finger id, or -1 for the mouse) is over a widget that takes touches.
    bool IsPointerOverGameObject(int pointerId = -1);
    /// The top-most widget that takes touches at a screen point, or null.
    GameObject* Raycast(Vector2 screen);
    /// The pointer's data, or null when that pointer was never seen; lives as long as the world.
    PointerEventData* pointer(int pointerId);

    /// Every visible graphic back to front, rebuilt by this call (the renderer draws from it).
    /// The list holds plain pointers: it is emptied at the end of every frame, once destroyed
    /// objects are gone, so build it again before each use.
    const std::vector<UiDrawItem>& BuildDrawList();
    /// The list as last built in this frame (no rebuild).
    const std::vector<UiDrawItem>& drawList() const { return _draw; }
    /// Hit test against the list as last built in this frame (null after the frame's end).
    GameObject* RaycastBuilt(Vector2 screen) const;

    /// Root canvases are found through this list; canvases add themselves while enabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return _canvases; }

    void OnPhase(FramePhase phase) override;

  private:
    struct Walk;
    struct Pointer {
        std::unique_ptr<PointerEventData> data;
        bool held = false;
    };
    Pointer& Slot(int pointerId);
    void ProcessPress(PointerEventData& e, Vector2 position);
    void ProcessMove(PointerEventData& e, Vector2 position);
    void ProcessRelease(PointerEventData& e, Vector2 position, bool canceled);

    World& _world;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _roots;
    std::vector<UiDrawItem> _draw;
    struct Hit {
        Rect rect;
        int index;
    };
    // What each object met in the last walk holds, by its place in walk order, so an unchanged
    // tree is walked without a type test per component. Checked by object and component ids.
    struct Seen {
        std::uint64_t objectId = 0;
        std::uint8_t count = 0;  // components; 0 = not cached
        std::uint64_t componentIds[8];
        std::uint8_t kinds[8];
    };
    std::vector<Seen> _seen;
    std::vector<Hit> _hits;          // draw items that take touches, back to front
    std::vector<Pointer> _pointers;  // grows only: handlers may keep the data's address
};

}  // namespace engine
