/*
 * Makes tweens in the current world's pool and steps them once a frame. The static DO functions
 * check their target, pack the end values into a small float array and go through Make, which
 * fills a pool slot and returns a handle of pool, index and generation. Options that Make does not
 * take are written into the slot right afterwards, before the tween gets its first update. OnPhase
 * then advances the slots in `active`, drops those that are finished and lets in those made
 * meanwhile. Kill and KillAll share one routine that may run in the middle of that pass.
 */
#include "engine/time/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/TweenPool.h"

namespace engine {

using detail::TweenKind;
using detail::TweenPool;
using detail::TweenSlot;

// ---- the system ----

Tweens::Tweens(World& world) : _world(world), _pool(std::make_shared<TweenPool>(world)) {
    _pool->active.reserve(256);
    _pool->incoming.reserve(64);
}

Tweens::~Tweens() = default;

Tweens& Tweens::Current() {
    return World::Current().Get<Tweens>();
}

// `to` may be null when `n` is 0, as text tweens and sequences do. The caller keeps `n` within the
// slot's value array, since nothing here checks it.
Tween Tweens::Make(int kind, void* target, const Object* owner, const float* to, int n, float duration) {
    auto& p = *_pool;
    const std::uint32_t i = p.Allocate();
    TweenSlot& s = p.at(i);
    s.kind = static_cast<TweenKind>(kind);
    s.target = target;
    // The group id is the owner's instance id plus one, which leaves 0 free to mean "no filter" in
    // KillWhere. An owner with id 41 gets group 42, and Kill adds the same one to find it. Without
    // an owner both fields stay as Allocate left them.
    if (owner) {
        s.cell = owner->refCell();
        s.groupId = owner->instanceId() + 1;
    }
    for (int k = 0; k < n; ++k) s.to[k] = to[k];
    // Negative, infinite and NaN durations become 0, so -2 gives 0 while 0.5 stays 0.5. The finite
    // test comes first because a NaN cannot be ordered by std::max.
    s.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
    (p.updating ? p.incoming : p.active).push_back(i);
    // The handle holds the pool weakly, so a Tween kept by game code does not keep the pool alive
    // after its world. The generation tells this tween from a later one in the same slot.
    return Tween(std::weak_ptr<SubscriptionSource>(_pool), i, s.generation);
}

namespace detail {
// The free functions below cannot reach the private Make or the handle's index and generation, so
// they go through this befriended struct.
struct TweensAccess {
    static Tween Make(TweenKind kind, void* target, const Object* owner, const float* to, int n, float d) {
        return Tweens::Current().Make(static_cast<int>(kind), target, owner, to, n, d);
    }
    /// The slot of a tween just made (its pool is the current world's, alive while the world is).
    static TweenSlot* Slot(const Tween& t) {
        // Callers must test the result for null: a call refused for lack of a target yields an
        // empty Tween, which has no slot to configure.
        auto p = t.Pool();
        return p ? p->Find(t._index, t._generation) : nullptr;
    }
};
}  // namespace detail

using detail::TweensAccess;

namespace {

bool Usable(const void* target, const char* what) {
    if (target) return true;
    log::Warn("Tweens: {} without a target ignored", what);
    return false;
}

// `mask` marks the components of `to` that count: 1 for x, 2 for y, 4 for z, 7 for all three.
// DOMoveY(t, 5, d) arrives as {0, 5, 0} with mask 2, where the zeros are fillers and not goals.
Tween MoveTween(Transform* t, bool local, const Vector3& to, int mask, float duration, const char* what) {
    if (!Usable(t, what)) return {};
    const float v[3] = {to.x, to.y, to.z};
    Tween tw =
        TweensAccess::Make(local ? TweenKind::LocalPosition : TweenKind::Position, t, t, v, 3, duration);
    // Set after Make, which knows nothing of axes. The tween is not advanced before this returns,
    // so the mask is in place for its first update.
    if (TweenSlot* s = TweensAccess::Slot(tw)) s->axisMask = static_cast<std::uint8_t>(mask);
    return tw;
}

}  // namespace

Tween Tweens::DOMove(Transform* t, const Vector3& to, float d) {
    return MoveTween(t, false, to, 7, d, "DOMove");
}
Tween Tweens::DOMoveX(Transform* t, float x, float d) {
    return MoveTween(t, false, {x, 0, 0}, 1, d, "DOMoveX");
}
Tween Tweens::DOMoveY(Transform* t, float y, float d) {
    return MoveTween(t, false, {0, y, 0}, 2, d, "DOMoveY");
}
Tween Tweens::DOMoveZ(Transform* t, float z, float d) {
    return MoveTween(t, false, {0, 0, z}, 4, d, "DOMoveZ");
}
Tween Tweens::DOLocalMove(Transform* t, const Vector3& to, float d) {
    return MoveTween(t, true, to, 7, d, "DOLocalMove");
}
Tween Tweens::DOLocalMoveX(Transform* t, float x, float d) {
    return MoveTween(t, true, {x, 0, 0}, 1, d, "DOLocalMoveX");
}
Tween Tweens::DOLocalMoveY(Transform* t, float y, float d) {
    return MoveTween(t, true, {0, y, 0}, 2, d, "DOLocalMoveY");
}
Tween Tweens::DOLocalMoveZ(Transform* t, float z, float d) {
    return MoveTween(t, true, {0, 0, z}, 4, d, "DOLocalMoveZ");
}

// The goal is stored as a quaternion of four floats, so whole turns are lost: 370 degrees about
// one axis is the same goal as 10.
Tween Tweens::DOLocalRotate(Transform* t, const Vector3& euler, float d) {
    if (!Usable(t, "DOLocalRotate")) return {};
    const Quaternion q = math::Euler(euler);
    const float v[4] = {q.x, q.y, q.z, q.w};
    return Current().Make(static_cast<int>(TweenKind::LocalRotation), t, t, v, 4, d);
}

Tween Tweens::DOScale(Transform* t, const Vector3& to, float d) {
    if (!Usable(t, "DOScale")) return {};
    const float v[3] = {to.x, to.y, to.z};
    return Current().Make(static_cast<int>(TweenKind::LocalScale), t, t, v, 3, d);
}
Tween Tweens::DOScale(Transform* t, float to, float d) {
    return DOScale(t, Vector3(to), d);
}

// The three values passed to Make are the strength per axis here, not an end position. A negative
// `vibrato` becomes 0 and `randomness` is held to 0-180, so 270 is stored as 180.
Tween Tweens::DOShakePosition(Transform* t, float d, const Vector3& strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
    if (!Usable(t, "DOShakePosition")) return {};
    const float v[3] = {strength.x, strength.y, strength.z};
    Tween tw = TweensAccess::Make(TweenKind::Shake, t, t, v, 3, d);
    if (TweenSlot* s = TweensAccess::Slot(tw)) {
        s->vibrato = std::max(0, vibrato);
        s->randomness = std::clamp(randomness, 0.f, 180.f);
        s->snapping = snapping;
        s->fadeOut = fadeOut;
    }
    return tw;
}
Tween Tweens::DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut) {
    return DOShakePosition(t, d, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

// `target` is erased to void* from exactly the interface type `Target`. A widget with several
// bases can have a different address for each interface, so code that reads the slot must cast
// back to the interface that belongs to `kind`. The owner comes from TweenOwner because the
// interfaces do not derive from Object.
template <class Target>
static Tween InterfaceTween(TweenKind kind, Target* target, const float* v, int n, float d,
                            const char* what) {
    if (!Usable(target, what)) return {};
    return TweensAccess::Make(kind, static_cast<void*>(target), target->TweenOwner(), v, n, d);
}

Tween Tweens::DOFade(IFadeTarget* target, float alpha, float d) {
    return InterfaceTween(TweenKind::Fade, target, &alpha, 1, d, "DOFade");
}
Tween Tweens::DOColor(IColorTarget* target, const Color& to, float d) {
    const float v[4] = {to.r, to.g, to.b, to.a};
    return InterfaceTween(TweenKind::Color, target, v, 4, d, "DOColor");
}
Tween Tweens::DOFillAmount(IFillTarget* target, float fill, float d) {
    return InterfaceTween(TweenKind::Fill, target, &fill, 1, d, "DOFillAmount");
}
Tween Tweens::DOFieldOfView(IFieldOfViewTarget* target, float degrees, float d) {
    return InterfaceTween(TweenKind::FieldOfView, target, &degrees, 1, d, "DOFieldOfView");
}
Tween Tweens::DOVolume(IVolumeTarget* target, float volume, float d) {
    return InterfaceTween(TweenKind::Volume, target, &volume, 1, d, "DOVolume");
}
Tween Tweens::DOText(ITextTarget* target, std::string text, float d) {
    // No floats are passed, as the goal is a string moved into the slot below.
    Tween tw = InterfaceTween(TweenKind::Text, target, nullptr, 0, d, "DOText");
    if (TweenSlot* s = TweensAccess::Slot(tw)) s->textTo = std::move(text);
    return tw;
}

// Both functions are required, and an empty one gives an empty Tween and a warning. Make gets
// neither target nor owner, so Kill by object does not find this tween until an object is attached
// to it.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    if (!getter || !setter) {
        log::Warn("Tweens: To without a getter and a setter ignored");
        return {};
    }
    Tween tw = Current().Make(static_cast<int>(TweenKind::Float), nullptr, nullptr, &to, 1, d);
    if (TweenSlot* s = TweensAccess::Slot(tw)) {
        s->getter = std::move(getter);
        s->setter = std::move(setter);
    }
    return tw;
}

// A sequence is a slot of its own with no target, no values and zero duration. The returned
// Sequence is built from the same pool, index and generation as the tween handle.
Sequence Tweens::NewSequence() {
    Tween tw = Current().Make(static_cast<int>(TweenKind::Sequence), nullptr, nullptr, nullptr, 0, 0);
    if (TweenSlot* s = TweensAccess::Slot(tw)) s->ease = Ease::Linear;  // steps keep their own easing
    return Sequence(tw._source, tw._index, tw._generation);
}

namespace {

// Kills the live top-level tweens of one group, or of every group when `groupId` is 0. Both lists
// are searched, so tweens made earlier in a running pass are found too.
int KillWhere(TweenPool& p, bool complete, std::uint64_t groupId) {
    // Completion actions may kill or make tweens: pick the victims first.
    std::vector<std::uint32_t> hits;
    // Taking the shared buffer saves an allocation, and a nested call from a completion action
    // then finds an empty one of its own instead of overwriting these hits.
    hits.swap(p.scratch);
    hits.clear();
    for (auto* list : {&p.active, &p.incoming}) {
        for (std::uint32_t i : *list) {
            const TweenSlot& s = p.at(i);
            if (s.live && !s.nested && (groupId == 0 || s.groupId == groupId)) hits.push_back(i);
        }
    }
    int killed = 0;
    for (std::uint32_t i : hits) {
        // An earlier victim's completion action may have killed this one already. With three hits,
        // where the first one's action kills the second, this call returns 2.
        if (!p.at(i).live) continue;
        p.Kill(i, complete);
        ++killed;
    }
    hits.clear();
    // A nested call may have put its own buffer back meanwhile; the larger of the two is kept.
    if (p.scratch.capacity() < hits.capacity()) p.scratch.swap(hits);
    return killed;
}

}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(*Current()._pool, complete, target->instanceId() + 1);
}

int Tweens::KillAll(bool complete) {
    return KillWhere(*Current()._pool, complete, 0);
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto* list : {&_pool->active, &_pool->incoming}) {
        for (std::uint32_t i : *list) {
            const TweenSlot& s = _pool->at(i);
            n += s.live && !s.nested;
        }
    }
    return n;
}

// Advances the tweens in place. `kept` never passes `k`, so survivors slide down over finished
// entries without a second list: if 7 ends in [4, 7, 9], the list becomes [4, 9].
void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    TweenPool& p = *_pool;
    const FrameClock& c = _world.clock();
    const double dtGame = c.deltaTime, dtWall = c.unscaledDeltaTime;
    // While this is set, Make appends to `incoming`. An entry added to `active` during the loop
    // would lie beyond `n`, miss its update and be cut off by the resize.
    p.updating = true;
    size_t kept = 0;
    // Tweens made by callbacks in this pass go to `incoming`, so `active` is stable here.
    const size_t n = p.active.size();
    for (size_t k = 0; k < n; ++k) {
        const std::uint32_t i = p.active[k];
        TweenSlot& s = p.at(i);
        // Dead slots leave the list here, as do tweens that have become steps of a sequence.
        if (!s.live || s.nested) continue;
        // A true result from Advance drops the entry. The second test catches a tween that was
        // killed during its own update.
        if (p.Advance(i, s.ignoreTimeScale ? dtWall : dtGame)) continue;
        if (s.live) p.active[kept++] = i;
    }
    p.active.resize(kept);
    // Newcomers join after the loop, which is why they get their first update in the next tween
    // phase. Those already killed or nested by now are left out.
    for (std::uint32_t i : p.incoming) {
        if (p.at(i).live && !p.at(i).nested) p.active.push_back(i);
    }
    p.incoming.clear();
    p.updating = false;
    // Only here are retired slots out of both lists: a slot freed earlier could be handed to a
    // new tween while its old entry still sits in `active`, and that tween would run twice a frame.
    p.Reclaim();
}

}  // namespace engine
