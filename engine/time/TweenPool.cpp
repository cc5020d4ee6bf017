/*
 * Turns elapsed time into eased values on tween targets and manages the slots that hold the
 * tweens. Advance adds the time step and calls Goto, which picks the leg and the position in it;
 * ApplyPosition eases that position, and ApplyEased writes the blended value. For a sequence,
 * DriveSequence takes over and calls Goto again for its steps. Ending happens in two stages:
 * Retire makes handles stale at once but leaves the contents in place, and Reclaim empties the
 * slots later, when no update or callback is running.
 */
#include "engine/time/TweenPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/time/TweenTargets.h"

namespace engine::detail {

namespace {

// Exact at both ends, so the last update lands on the end value bit for bit.
float Mix(float a, float b, float e) {
    if (e == 1) return b;
    if (e == 0) return a;
    return a * (1 - e) + b * e;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a letter stored in two
// bytes counts once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

/// Byte offset just past the first `n` code points (the whole length when there are fewer).
size_t OffsetOf(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of the next code point, which keeps the last counted one
            // whole: for a two-byte letter followed by "a", n = 1 gives offset 2.
            if (n == 0) return i;
            --n;
        }
        ++i;
    }
    return s.size();
}

// A uniform height and a uniform angle around the axis spread directions evenly over the sphere.
// The max keeps rounding from handing sqrt a negative number.
Vector3 RandomUnit(RandomSource& r) {
    const float z = r.Range(-1.f, 1.f);
    const float a = r.Range(0.f, 2 * 3.14159265f);
    const float k = std::sqrt(std::max(0.f, 1 - z * z));
    return {k * std::cos(a), k * std::sin(a), z};
}

int LoopCount(const TweenSlot& s) {
    return s.loops < 0 ? -1 : std::max(1, s.loops);
}

Vector3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}
void Put(float* v, const Vector3& x) {
    v[0] = x.x;
    v[1] = x.y;
    v[2] = x.z;
}

}  // namespace

double TweenPool::FullDuration(const TweenSlot& s) const {
    const int n = LoopCount(s);
    // An endless tween of zero duration is not infinite: it counts as one leg, leaving just the
    // delay.
    if (n < 0 && s.duration > 0) return std::numeric_limits<double>::infinity();
    return s.delay + static_cast<double>(s.duration) * std::max(n, 1);
}

// Reuses a free slot first, then takes the next unused one. Only `live` is set here; apart from
// its generation the slot holds default settings for the caller to fill in.
std::uint32_t TweenPool::Allocate() {
    std::uint32_t i;
    if (!freeSlots.empty()) {
        i = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // A chunk is added only when the next index falls past the last one, as index 256 does
        // with one chunk. Growing the vector moves the chunk pointers, not the slots.
        if ((count >> kChunkBits) >= chunks.size()) chunks.push_back(std::make_unique<TweenSlot[]>(kChunk));
        i = count++;
    }
    at(i).live = true;
    return i;
}

void TweenPool::Retire(std::uint32_t i) {
    TweenSlot& s = at(i);
    if (!s.live) return;
    s.live = false;
    // Handles made with the old number no longer match in Find, even after the slot is reused.
    ++s.generation;
    retired.push_back(i);
    // Steps occupy slots of their own and cannot be killed singly, so they must end together with
    // their sequence.
    if (s.kind == TweenKind::Sequence) {
        for (size_t k = 0; k < s.items.size(); ++k) {
            if (s.items[k].child != kNoSlot) Retire(s.items[k].child);
        }
    }
}

void TweenPool::Reclaim() {
    // Either condition means code further up the stack may still be using a retired slot. The list
    // is kept for a later call.
    if (updating || depth > 0) return;
    // Clearing a slot destroys captured state, whose destructors may kill or make tweens.
    for (size_t k = 0; k < retired.size(); ++k) {
        TweenSlot& s = at(retired[k]);
        TweenSlot fresh;
        // The generation has to survive the reset. Back at its default of 1, the slot's next tween
        // would answer to the handle of its first.
        fresh.generation = s.generation;
        fresh.textTo.swap(s.textTo);
        fresh.textFrom.swap(s.textFrom);
        fresh.textShown.swap(s.textShown);
        fresh.points.swap(s.points);
        fresh.items.swap(s.items);
        // The buffers went over with the swap: their capacity stays for the next tween here.
        std::swap(s, fresh);
        s.textTo.clear();
        s.textFrom.clear();
        s.textShown.clear();
        s.points.clear();
        s.items.clear();
        // Slots are reused in any order; the step list goes where the next sequence finds it.
        if (s.items.capacity() > 0) {
            spareSteps.push_back(std::move(s.items));
            s.items = {};
        }
        freeSlots.push_back(retired[k]);
    }
    retired.clear();
}

// Swaps in an empty list that still has its capacity. A list that already owns a buffer is left as
// it is.
void TweenPool::ReuseSteps(std::vector<SequenceItem>& items) {
    if (items.capacity() > 0 || spareSteps.empty()) return;
    items.swap(spareSteps.back());
    spareSteps.pop_back();
}

void TweenPool::Cancel(std::uint32_t i, std::uint32_t generation) {
    if (TweenSlot* s = Find(i, generation); s && !s->nested) Kill(i, false);
}

// While depth is above 0 Reclaim does nothing, so a callback that ends its own tween does not
// destroy the function being run.
void TweenPool::RunCallback(const std::function<void()>& f) {
    if (!f) return;
    ++depth;
    f();
    --depth;
}

void TweenPool::Kill(std::uint32_t i, bool complete) {
    TweenSlot& s = at(i);
    if (!s.live || s.nested) return;
    // With its target gone there is nothing to write the end value to, so even a completing kill
    // just retires the tween, without its completion action.
    if (!complete || !s.TargetAlive()) {
        Retire(i);
        return;
    }
    // Setters and steps run below; nothing may be reclaimed under them.
    ++depth;
    // Straight to the end, as if its last update had run; an endless one ends its current leg
    // on the end value.
    if (s.loops < 0) s.loops = 1;
    // Needs the finite loop count set above, since FullDuration is infinite for an endless tween.
    Goto(i, FullDuration(s));
    // A setter or step run by Goto may already have killed this tween; its completion must then
    // not run.
    if (s.live) {
        Retire(i);
        RunCallback(s.onComplete);  // the slot stays intact until the next reclaim
    }
    --depth;
}

// Adds dt without looking at ignoreTimeScale, so the caller must pass the step of the right clock.
// Sequence steps do not come through here: DriveSequence sets their elapsed time itself.
bool TweenPool::Advance(std::uint32_t i, double dt) {
    TweenSlot& s = at(i);
    if (!s.TargetAlive()) {
        Retire(i);
        return true;
    }
    s.elapsed += dt;
    const bool end = Goto(i, s.elapsed);
    if (!s.live) return true;
    if (end) {
        // Retired before the callback, so the handle already reads as ended inside it and a Kill
        // from there cannot run the completion twice.
        Retire(i);
        RunCallback(s.onComplete);
        return true;
    }
    return false;
}

bool TweenPool::Goto(std::uint32_t i, double T) {
    TweenSlot& s = at(i);
    const double t = T - s.delay;
    if (t < 0) {
        // Only a sequence rewinding its steps takes a started tween back before its start.
        if (s.started) {
            if (s.kind == TweenKind::Sequence) {
                Rewind(i);
            } else {
                ApplyEased(s, 0);
            }
            s.leg = 0;
        }
        return false;
    }
    // Begin runs once per tween, not per leg or rewind, so repeated passes start from the value
    // first read.
    if (!s.started) {
        s.started = true;
        Begin(s);
    }
    const int loops = LoopCount(s);
    const bool yoyo = s.loopType == LoopType::Yoyo;
    int leg;
    double u;  // position within the leg, 0..1
    bool end = false;
    // Zero duration ends at once, endless or not, which also keeps the divisions below away from
    // zero. An even number of yoyo legs finishes back at the start: two legs give u = 0.
    if (s.duration <= 0 || (loops > 0 && t >= static_cast<double>(s.duration) * loops)) {
        end = true;
        leg = std::max(loops, 1) - 1;
        u = (yoyo && loops > 0 && loops % 2 == 0) ? 0.0 : 1.0;
    } else {
        const double legs = std::floor(t / s.duration);
        // Huge leg counts would overflow int, so only odd or even is kept: 1000000001 becomes 3.
        // Direction stays right and neighbouring legs still differ.
        leg = legs > 1e9 ? static_cast<int>(std::fmod(legs, 2.0)) + 2 : static_cast<int>(legs);
        const double local = (t - legs * s.duration) / s.duration;
        u = (yoyo && (leg & 1)) ? 1.0 - local : local;
    }
    // Without this, steps and callbacks between the last update and the end of the leg would be
    // skipped. A Restart leg then puts the steps back to their start, while a yoyo leg carries on
    // from the turning point.
    if (s.kind == TweenKind::Sequence && leg != s.leg) {
        // Finish the leg it was in before starting the next.
        const bool wasBack = yoyo && (s.leg & 1);
        DriveSequence(i, wasBack ? 0.0 : s.duration);
        if (!s.live) return false;
        if (s.loopType == LoopType::Restart) Rewind(i);
    }
    s.leg = leg;
    ApplyPosition(i, u);
    return end;
}

// Reads the start values from the target. The target is stored as void*, so it must have been
// stored as exactly the type cast to here, because such a cast cannot adjust a base class pointer.
void TweenPool::Begin(TweenSlot& s) {
    switch (s.kind) {
        case TweenKind::Float:
            s.from[0] = s.getter ? s.getter() : 0.f;
            break;
        case TweenKind::Position:
            Put(s.from, static_cast<Transform*>(s.target)->position());
            break;
        case TweenKind::LocalPosition:
            Put(s.from, static_cast<Transform*>(s.target)->localPosition());
            break;
        case TweenKind::LocalRotation: {
            const Quaternion q = static_cast<Transform*>(s.target)->localRotation();
            s.from[0] = q.x;
            s.from[1] = q.y;
            s.from[2] = q.z;
            s.from[3] = q.w;
            // Shortest way: go to whichever of the two end quaternions lies nearer.
            float cosArc = q.x * s.to[0] + q.y * s.to[1] + q.z * s.to[2] + q.w * s.to[3];
            // q and -q are the same orientation, so a negative dot product means the negated end
            // is nearer, and arcSign flips its weight later. The min keeps rounding from giving
            // acos a value above 1. A tiny arc leaves arcInvSin at 0, which selects the linear
            // blend instead of dividing by almost nothing.
            s.arcSign = cosArc < 0 ? -1.f : 1.f;
            cosArc = std::min(1.f, std::abs(cosArc));
            s.arc = std::acos(cosArc);
            s.arcInvSin = s.arc > 1e-3f ? 1.f / std::sin(s.arc) : 0.f;
            break;
        }
        case TweenKind::LocalScale:
            Put(s.from, static_cast<Transform*>(s.target)->localScale());
            break;
        case TweenKind::Fade:
            s.from[0] = static_cast<IFadeTarget*>(s.target)->GetAlpha();
            break;
        case TweenKind::Color: {
            const Color c = static_cast<IColorTarget*>(s.target)->GetColor();
            s.from[0] = c.r;
            s.from[1] = c.g;
            s.from[2] = c.b;
            s.from[3] = c.a;
            break;
        }
        case TweenKind::Fill:
            s.from[0] = static_cast<IFillTarget*>(s.target)->GetFillAmount();
            break;
        case TweenKind::FieldOfView:
            s.from[0] = static_cast<IFieldOfViewTarget*>(s.target)->GetFieldOfView();
            break;
        case TweenKind::Volume:
            s.from[0] = static_cast<IVolumeTarget*>(s.target)->GetVolume();
            break;
        case TweenKind::Text:
            s.textFrom = static_cast<ITextTarget*>(s.target)->GetText();
            s.to[0] = static_cast<float>(CodePoints(s.textTo));
            // The shown text is a head of the new text plus a tail of the old, so this size
            // suffices for every update. The count of -1 forces the first write, even of zero new
            // characters.
            s.textShown.reserve(s.textTo.size() + s.textFrom.size());
            s.textShownCount = -1;
            break;
        case TweenKind::Shake: {
            Put(s.from, static_cast<Transform*>(s.target)->localPosition());
            const Vector3 strength = Vec(s.to);
            // One point per vibration: vibrato 10 over 0.5 s gives 5, faded by 1, 0.75, 0.5 and
            // 0.25 before the final zero. At least two are needed, or the fade would divide by
            // zero.
            const int n = std::max(2, static_cast<int>(std::lround(s.vibrato * s.duration)));
            s.points.resize(static_cast<size_t>(n));
            RandomSource& rng = world->random();
            Vector3 dir = RandomUnit(rng);
            for (int k = 0; k + 1 < n; ++k) {
                if (k > 0) {
                    // Swing back, turned away from straight back by up to `randomness` degrees.
                    const Vector3 back = -dir;
                    // The turning axis must be perpendicular to `back`. If the random direction is
                    // nearly parallel to it the cross product vanishes, so up is tried next, and
                    // right when `back` itself lies along up.
                    Vector3 axis = glm::cross(back, RandomUnit(rng));
                    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, vec3::up);
                    if (glm::dot(axis, axis) < 1e-8f) axis = vec3::right;
                    const float angle = rng.Range(-s.randomness, s.randomness);
                    dir = math::AngleAxis(angle, glm::normalize(axis)) * back;
                }
                const float fade =
                    s.fadeOut ? static_cast<float>(n - 1 - k) / static_cast<float>(n - 1) : 1.f;
                s.points[static_cast<size_t>(k)] = dir * strength * fade;
            }
            s.points.back() = vec3::zero;
            break;
        }
        case TweenKind::Sequence:
            // Lies before time 0, so a callback placed at 0 counts as crossed by the first drive.
            s.lastP = -1;
            break;
    }
}

void TweenPool::ApplyPosition(std::uint32_t i, double u) {
    TweenSlot& s = at(i);
    float e;
    // The ends bypass the curve, giving exactly 0 or 1 whatever the easing returns there.
    if (u <= 0) {
        e = 0;
    } else if (u >= 1) {
        e = 1;
    } else {
        e = ease::Evaluate(s.ease, static_cast<float>(u), s.easeA, s.easeP);
    }
    if (s.kind == TweenKind::Sequence) {
        // Keep double precision for an even-paced sequence: its steps meet at exact times.
        const double v = s.ease == Ease::Linear ? std::clamp(u, 0.0, 1.0) : static_cast<double>(e);
        DriveSequence(i, v * s.duration);
    } else {
        ApplyEased(s, e);
    }
}

void TweenPool::ApplyEased(TweenSlot& s, float e) {
    switch (s.kind) {
        case TweenKind::Float:
            if (s.setter) s.setter(Mix(s.from[0], s.to[0], e));
            break;
        case TweenKind::Position:
        case TweenKind::LocalPosition: {
            auto* t = static_cast<Transform*>(s.target);
            Vector3 p;
            // A partial mask reads the current position first, so the other axes keep what other
            // code or tweens gave them. With all three axes set the read is not needed.
            if (s.axisMask != 7) p = s.kind == TweenKind::Position ? t->position() : t->localPosition();
            for (int a = 0; a < 3; ++a) {
                if (s.axisMask & (1 << a)) p[a] = Mix(s.from[a], s.to[a], e);
            }
            if (s.kind == TweenKind::Position) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
            break;
        }
        case TweenKind::LocalRotation: {
            Quaternion a, b;
            a.x = s.from[0], a.y = s.from[1], a.z = s.from[2], a.w = s.from[3];
            b.x = s.to[0], b.y = s.to[1], b.z = s.to[2], b.w = s.to[3];
            Quaternion q;
            if (e == 1) {
                q = b;
            } else if (e == 0) {
                q = a;
            } else {
                // Spherical (unclamped, so overshooting curves swing past the end); nearly equal
                // orientations blend linearly, the setter normalises.
                float wa = 1 - e, wb = e;
                // For a 90 degree turn the arc is about 0.785, and halfway both weights are about
                // 0.541, which keeps the result at unit length.
                if (s.arcInvSin > 0) {
                    wa = std::sin((1 - e) * s.arc) * s.arcInvSin;
                    wb = std::sin(e * s.arc) * s.arcInvSin;
                }
                wb *= s.arcSign;
                q.x = a.x * wa + b.x * wb;
                q.y = a.y * wa + b.y * wb;
                q.z = a.z * wa + b.z * wb;
                q.w = a.w * wa + b.w * wb;
            }
            static_cast<Transform*>(s.target)->SetLocalRotation(q);
            break;
        }
        case TweenKind::LocalScale:
            static_cast<Transform*>(s.target)->SetLocalScale(
                {Mix(s.from[0], s.to[0], e), Mix(s.from[1], s.to[1], e), Mix(s.from[2], s.to[2], e)});
            break;
        case TweenKind::Fade:
            static_cast<IFadeTarget*>(s.target)->SetAlpha(Mix(s.from[0], s.to[0], e));
            break;
        case TweenKind::Color:
            static_cast<IColorTarget*>(s.target)->SetColor(
                {Mix(s.from[0], s.to[0], e), Mix(s.from[1], s.to[1], e), Mix(s.from[2], s.to[2], e),
                 Mix(s.from[3], s.to[3], e)});
            break;
        case TweenKind::Fill:
            static_cast<IFillTarget*>(s.target)->SetFillAmount(Mix(s.from[0], s.to[0], e));
            break;
        case TweenKind::FieldOfView:
            static_cast<IFieldOfViewTarget*>(s.target)->SetFieldOfView(Mix(s.from[0], s.to[0], e));
            break;
        case TweenKind::Volume:
            static_cast<IVolumeTarget*>(s.target)->SetVolume(Mix(s.from[0], s.to[0], e));
            break;
        case TweenKind::Text: {
            const int total = static_cast<int>(s.to[0]);
            // With 10 code points and e = 0.35, n is 3: three new characters, then the old text
            // from its fourth on. The clamp covers curves that dip below 0.
            const int n = e >= 1 ? total : std::clamp(static_cast<int>(std::floor(e * total)), 0, total);
            // The text is rebuilt and set only when another character appears, not on every
            // update.
            if (n == s.textShownCount) break;
            s.textShownCount = n;
            s.textShown.assign(s.textTo, 0, OffsetOf(s.textTo, static_cast<size_t>(n)));
            // On the way the rest of the old text still shows; at the end only the new text.
            if (e < 1)
                s.textShown.append(s.textFrom, OffsetOf(s.textFrom, static_cast<size_t>(n)),
                                   std::string::npos);
            static_cast<ITextTarget*>(s.target)->SetText(s.textShown);
            break;
        }
        case TweenKind::Shake: {
            Vector3 p = Vec(s.from);
            // Walks straight lines between the offsets, starting from zero. With 5 points, e = 0.5
            // gives x = 2.5, halfway from points[1] to points[2]. At or beyond either end the
            // exact start position is written.
            if (e > 0 && e < 1 && !s.points.empty()) {
                const float x = e * static_cast<float>(s.points.size());
                const size_t k = std::min(s.points.size() - 1, static_cast<size_t>(x));
                const Vector3 a = k == 0 ? vec3::zero : s.points[k - 1];
                p += a + (s.points[k] - a) * (x - static_cast<float>(k));
                if (s.snapping) p = glm::round(p);
            }
            static_cast<Transform*>(s.target)->SetLocalPosition(p);
            break;
        }
        case TweenKind::Sequence:
            break;
    }
}

// Moves the steps to sequence time P, running the callbacks passed on the way. Backwards the list
// is walked in reverse, so later steps are undone before earlier ones.
void TweenPool::DriveSequence(std::uint32_t i, double P) {
    TweenSlot& s = at(i);
    const double prev = s.lastP;
    const bool forward = P >= prev;
    s.lastP = P;
    const size_t n = s.items.size();  // steps are fixed once a sequence has started
    for (size_t k = 0; k < n; ++k) {
        // A callback or setter of an earlier step may have killed the sequence.
        if (!s.live) return;
        const SequenceItem& item = s.items[forward ? k : n - 1 - k];
        if (item.child == kNoSlot) {
            // The interval excludes where it came from and includes where it arrives. A callback
            // at 2 runs on the move from 1.9 to 2 but not from 2 to 2.1, and one at a yoyo turning
            // point runs once.
            const bool crossed =
                forward ? (prev < item.at && item.at <= P) : (P <= item.at && item.at < prev);
            if (crossed) RunCallback(item.callback);
            continue;
        }
        TweenSlot& c = at(item.child);
        if (!c.live || !c.TargetAlive()) continue;  // a step whose target is gone stops quietly
        double ct = P - item.at;
        // A step not yet reached stays untouched, so its start value is read only when its turn
        // comes.
        if (ct < 0 && !c.started) continue;
        const double cfull = FullDuration(c);
        // Times before the step collapse to -1 and times after it to its full length. A 1 s step
        // at 2 gets ct = 1 for both P = 5 and P = 5.1, so the next check skips it.
        ct = ct < 0 ? -1.0 : std::min(ct, cfull);
        if (c.started && ct == c.elapsed) continue;  // nothing changes for it
        c.elapsed = ct;
        if (Goto(item.child, ct)) {
            // Completion runs once per pass; moving back off the end clears the flag, so a later
            // pass runs it again.
            if (!c.reachedEnd) {
                c.reachedEnd = true;
                RunCallback(c.onComplete);
            }
        } else {
            c.reachedEnd = false;
        }
    }
}

void TweenPool::Rewind(std::uint32_t i) {
    TweenSlot& s = at(i);
    // Last step first: if one step moves x from 0 to 1 and the next from 1 to 2, undoing writes 1
    // and then 0, leaving the true start value. Callbacks are not run.
    for (size_t k = s.items.size(); k-- > 0;) {
        const SequenceItem& item = s.items[k];
        if (item.child == kNoSlot) continue;
        TweenSlot& c = at(item.child);
        if (!c.live || !c.started || c.elapsed < 0 || !c.TargetAlive()) continue;
        c.elapsed = -1;
        c.reachedEnd = false;
        // A negative time makes Goto write the start value, or rewind a nested sequence in turn.
        Goto(item.child, -1);
    }
    s.lastP = -1;
}

}  // namespace engine::detail
