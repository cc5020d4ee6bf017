#pragma once
// Internal to engine/time: the pooled storage behind Tween handles. Slots live in fixed chunks
// so their addresses never move while callbacks add tweens; a slot is only reused after the
// tween phase that saw it end, so a running callback never loses its own storage.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/Ease.h"
#include "engine/time/LoopType.h"
#include "engine/time/Subscription.h"

namespace engine {
class World;
}

namespace engine::detail {

enum class TweenKind : std::uint8_t {
    Float,          // getter / setter
    Position,       // world position (axis mask)
    LocalPosition,  // local position (axis mask)
    LocalRotation,  // quaternion, shortest way
    LocalScale,
    Fade,
    Color,
    Fill,
    FieldOfView,
    Volume,
    Text,   // typewriter
    Shake,  // local position
    Sequence,
};

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

struct SequenceItem {
    double at = 0;
    std::uint32_t child = kNoSlot;  // kNoSlot: a callback
    std::function<void()> callback;
};

struct TweenSlot {
    // Hot state first, in two cache lines: the per-frame path reads little beyond these.
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t axisMask = 7;
    bool live = false;
    bool nested = false;
    bool started = false;
    bool reachedEnd = false;  // nested: its completion ran for the current pass
    bool ignoreTimeScale = false;
    int loops = 1;
    int leg = 0;
    float duration = 0;
    float delay = 0;
    float easeA = ease::DefaultOvershoot;
    float easeP = 0;
    double elapsed = 0;
    void* target = nullptr;
    std::shared_ptr<RefCell> cell;       // liveness of what the tween writes (null: nothing to watch)
    std::shared_ptr<RefCell> groupCell;  // liveness of the object set with SetTarget
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    // Rotation: the arc between the two orientations, worked out once when the tween starts.
    float arc = 0;
    float arcInvSin = 0;
    float arcSign = 1;
    std::uint32_t generation = 1;
    double lastP = -1;          // sequences: the position children were last driven to
    std::uint64_t groupId = 0;  // instance id + 1 of the object Kill(target) matches; 0 = none

    std::function<void()> onComplete;
    std::function<float()> getter;
    std::function<void(float)> setter;
    // Typewriter: end text, start text, what is shown, code points of each.
    std::string textTo, textFrom, textShown;
    int textShownCount = -1;
    // Shake: the offsets it passes through, and its settings.
    std::vector<Vector3> points;
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    // Sequence steps and where the next Append / Join goes.
    std::vector<SequenceItem> items;
    double lastAppendAt = 0;

    bool TargetAlive() const { return (!cell || cell->object) && (!groupCell || groupCell->object); }
};

class TweenPool final : public SubscriptionSource {
  public:
    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunk = 1u << kChunkBits;

    explicit TweenPool(World& w) : world(&w) {}

    TweenSlot& at(std::uint32_t i) { return chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    const TweenSlot& at(std::uint32_t i) const { return chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    /// The slot a handle names, or null once that tween has ended.
    TweenSlot* Find(std::uint32_t i, std::uint32_t generation) {
        if (i >= count) return nullptr;
        TweenSlot& s = at(i);
        return s.live && s.generation == generation ? &s : nullptr;
    }

    bool IsLive(std::uint32_t i, std::uint32_t generation) const override {
        if (i >= count) return false;
        const TweenSlot& s = at(i);
        return s.live && s.generation == generation && s.TargetAlive();
    }
    void Cancel(std::uint32_t i, std::uint32_t generation) override;

    std::uint32_t Allocate();
    /// Ends a tween (and the steps of a sequence); the slot is reused after the tween phase.
    void Retire(std::uint32_t i);
    /// Kills a top-level tween, first taking it to its end when `complete`.
    void Kill(std::uint32_t i, bool complete);
    /// Advances a top-level tween; true when it has ended (completed or lost its target).
    bool Advance(std::uint32_t i, double dt);
    void Reclaim();
    /// Before a sequence's first step: gives `items` the buffer of an ended sequence, so a
    /// sequence made every beat or blink stops allocating once the game has run a while.
    void ReuseSteps(std::vector<SequenceItem>& items);
    double FullDuration(const TweenSlot& s) const;

    World* world;
    std::vector<std::unique_ptr<TweenSlot[]>> chunks;
    std::uint32_t count = 0;  // slots handed out so far
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> retired;
    std::vector<std::uint32_t> active;    // top-level tweens, in creation order
    std::vector<std::uint32_t> incoming;  // made during the tween phase; first update next phase
    std::vector<std::uint32_t> scratch;
    std::vector<std::vector<SequenceItem>> spareSteps;  // emptied step lists of ended sequences
    bool updating = false;
    int depth = 0;  // callbacks running

  private:
    /// Moves `s` to time T (since it began, delay included); true when it reached its end now.
    bool Goto(std::uint32_t i, double T);
    void Begin(TweenSlot& s);
    void ApplyPosition(std::uint32_t i, double P);
    void ApplyEased(TweenSlot& s, float e);
    void DriveSequence(std::uint32_t i, double P);
    void Rewind(std::uint32_t i);
    void RunCallback(const std::function<void()>& f);
};

}  // namespace engine::detail
