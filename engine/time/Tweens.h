#pragma once
// Tweens: values eased from where they are to an end value over a duration, updated in the
// frame's tween phase on the game clock (or the wall clock with SetUpdate(true)). A tween gets
// its first update in the first tween phase after it is made, reads its start value when it
// starts (after its delay), and its last update sets the end value exactly. A tween whose
// target is destroyed stops quietly. Default easing: OutQuad.
//
// Tweens::DOFade(group, 0.f, 0.5f).SetEase(Ease::OutExpo).SetUpdate(true).OnComplete(...)

#include <functional>
#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenTargets.h"

namespace engine {

class Object;
class Transform;
class World;

namespace detail {
class TweenPool;
struct TweensAccess;
}  // namespace detail

class Tweens final : public WorldSystem {
  public:
    explicit Tweens(World& world);
    ~Tweens() override;

    /// The tweens of the world running the frame; every static below makes its tween there.
    static Tweens& Current();

    // Transforms (durations in seconds; positions in world or parent space as named).
    static Tween DOMove(Transform* t, const Vector3& to, float duration);
    static Tween DOMoveX(Transform* t, float to, float duration);
    static Tween DOMoveY(Transform* t, float to, float duration);
    static Tween DOMoveZ(Transform* t, float to, float duration);
    static Tween DOLocalMove(Transform* t, const Vector3& to, float duration);
    static Tween DOLocalMoveX(Transform* t, float to, float duration);
    static Tween DOLocalMoveY(Transform* t, float to, float duration);
    static Tween DOLocalMoveZ(Transform* t, float to, float duration);
    /// Local rotation to the given Euler angles (degrees), the shortest way.
    static Tween DOLocalRotate(Transform* t, const Vector3& eulerDegrees, float duration);
    static Tween DOScale(Transform* t, const Vector3& to, float duration);
    static Tween DOScale(Transform* t, float to, float duration);
    /// Shakes the local position around where it is when the shake starts, and returns there.
    /// `vibrato`: shakes per second; `randomness`: degrees (0-180) each new direction may turn;
    /// `snapping` rounds to whole units; `fadeOut` shrinks the shakes towards the end.
    static Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true);

    // Widgets, cameras, audio (through the small target interfaces).
    static Tween DOFade(IFadeTarget* target, float alpha, float duration);
    static Tween DOColor(IColorTarget* target, const Color& to, float duration);
    static Tween DOFillAmount(IFillTarget* target, float fill, float duration);
    static Tween DOFieldOfView(IFieldOfViewTarget* target, float degrees, float duration);
    static Tween DOVolume(IVolumeTarget* target, float volume, float duration);
    /// Typewriter: the end text appears code point by code point over the start text (rich text off).
    static Tween DOText(ITextTarget* target, std::string text, float duration);

    /// Any float through a getter and a setter (SetTarget ties it to an object).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);

    static Sequence NewSequence();

    /// Kills every running tween whose target is `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);

    /// Tweens running at top level (steps inside sequences not counted).
    size_t activeCount() const;

    void OnPhase(FramePhase phase) override;

  private:
    friend struct detail::TweensAccess;
    Tween Make(int kind, void* target, const Object* owner, const float* to, int n, float duration);
    World& _world;
    std::shared_ptr<detail::TweenPool> _pool;
};

}  // namespace engine
