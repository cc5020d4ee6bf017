#pragma once
// Small interfaces the tween kinds work through, so that widgets, cameras and audio sources
// (other services) become tween targets just by implementing them. Each implementer is an
// engine Object; tweens hold it by Ref and stop quietly once it is destroyed.

#include <string>

#include "engine/math/Color.h"

namespace engine {

class Object;

/// Opacity in [0, 1] (canvas groups, images, sprites, texts).
class IFadeTarget {
  public:
    virtual ~IFadeTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual const Object* TweenOwner() const = 0;
};

/// Colour (images, sprites, texts, lights).
class IColorTarget {
  public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual const Object* TweenOwner() const = 0;
};

/// Fill amount in [0, 1] (images).
class IFillTarget {
  public:
    virtual ~IFillTarget() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float fill) = 0;
    virtual const Object* TweenOwner() const = 0;
};

/// Field of view in degrees (cameras).
class IFieldOfViewTarget {
  public:
    virtual ~IFieldOfViewTarget() = default;
    virtual float GetFieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    virtual const Object* TweenOwner() const = 0;
};

/// Volume in [0, 1] (audio sources).
class IVolumeTarget {
  public:
    virtual ~IVolumeTarget() = default;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual const Object* TweenOwner() const = 0;
};

/// Text shown (typewriter tweens on texts).
class ITextTarget {
  public:
    virtual ~ITextTarget() = default;
    virtual const std::string& GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual const Object* TweenOwner() const = 0;
};

}  // namespace engine
