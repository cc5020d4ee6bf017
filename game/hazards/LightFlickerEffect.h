#pragma once
// Drives a light's intensity with the moving average of the last `smoothing` random draws.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/serial/FieldsFwd.h"

class LightFlickerEffect : public engine::Component {
  public:
    static constexpr const char* TypeName = "LightFlickerEffect";
    static void Describe(engine::Fields<LightFlickerEffect>& f);

    void Start() override;
    void Update() override;
    /// Forgets the recent draws.
    void Reset();

    engine::Ref<engine::Light> light;
    float minIntensity = 0;
    float maxIntensity = 1;
    /// Draws averaged; below 1 counts as 1 (no average of nothing).
    int smoothing = 5;

  private:
    // A ring of the recent draws, oldest at `_oldest`; sized once on the first frame.
    std::vector<float> smoothQueue;
    int _oldest = 0;
    int _count = 0;
    float lastSum = 0;
};
