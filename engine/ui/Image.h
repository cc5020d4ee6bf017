#pragma once
// A sprite (or a flat colour when there is none) stretched over the element's rectangle.
// A Filled image shows only `fillAmount` of itself, growing from fillOrigin along fillMethod.

#include <algorithm>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageTypes.h"

namespace engine {

class Image final : public Graphic, public IFillTarget {
  public:
    static constexpr const char* TypeName = "Image";

    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void Describe(Fields<Image>& f) {
        f.Add("sprite", &Image::sprite)
            .Add<Color>("color", &Image::color)
            .Add<bool>("raycastTarget", &Image::raycastTarget)
            .Add("type", &Image::type)
            .Add("fillMethod", &Image::fillMethod)
            .Add("fillOrigin", &Image::fillOrigin)
            .Add("fillAmount", &Image::_fillAmount)
            .Add("fillClockwise", &Image::fillClockwise)
            .Add("preserveAspect", &Image::preserveAspect);
    }

    /// In [0, 1]; writes are clamped.
    float fillAmount() const { return std::clamp(_fillAmount, 0.0f, 1.0f); }
    void SetFillAmount(float v) override { _fillAmount = std::clamp(v, 0.0f, 1.0f); }
    float GetFillAmount() const override { return fillAmount(); }
    const Object* TweenOwner() const override { return this; }

  private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
