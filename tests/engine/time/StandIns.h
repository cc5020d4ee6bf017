/*
 * Gives tween tests something to act on without real widgets or cameras. Panel answers each target
 * interface from plain public fields, so a test can set a start value, let a tween write through
 * the setters and read the result; Driver runs a test's own code inside a frame.
 */
#pragma once
// Small tween targets standing in for widgets, cameras and audio sources.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/TweenTargets.h"

namespace timetest {

struct Panel : engine::Component,
               engine::IFadeTarget,
               engine::IColorTarget,
               engine::IFillTarget,
               engine::IFieldOfViewTarget,
               engine::IVolumeTarget,
               engine::ITextTarget {
    float alpha = 1;
    engine::Color color = engine::Color::White();
    float fill = 0;
    float fov = 60;
    float volume = 1;
    std::string text;
    // Counts each SetText, even when the text stays the same, so tests can see needless writes.
    int textWrites = 0;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
    float GetFieldOfView() const override { return fov; }
    void SetFieldOfView(float d) override { fov = d; }
    float GetVolume() const override { return volume; }
    void SetVolume(float v) override { volume = v; }
    const std::string& GetText() const override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        ++textWrites;
    }
    // The panel names itself as the owner of its tweens.
    const engine::Object* TweenOwner() const override { return this; }
};

/// Runs `onUpdate` in its Update, for things that must happen in a given frame stage.
struct Driver : engine::Component {
    // Either may stay empty; calling an empty std::function would throw, hence the checks below.
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace timetest
