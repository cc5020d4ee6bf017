/*
 * Keeps a short, ordered list of captions for sounds loud enough at the listener. Report filters a
 * sound, drops expired lines, then refreshes a line with the same term or appends one. MarkHeard
 * flags lines whose sound matches a noise in time and place, whichever of the two calls comes
 * first.
 */
#include "game/hud/CaptionFeed.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/settings/GameSettings.h"

namespace {
// A noise and the sound it makes are raised within the same frame or two, at the same spot.
constexpr double HeardWindow = 0.25;
constexpr float HeardDistance = 1.5f;
}  // namespace

CaptionFeed& CaptionFeed::Instance() {
    return engine::World::Current().Get<CaptionFeed>();
}

// Unscaled time lets captions run out even while game time is slowed or stopped.
double CaptionFeed::Now() const {
    return _world.clock().unscaledTime;
}

const engine::Transform* CaptionFeed::Listener() const {
    const auto* listener = _world.FindObjectOfType<engine::AudioListener>();
    return listener ? &listener->transform() : nullptr;
}

// The angle is in the listener's frame: 0 along +z, 90 along +x, 180 behind. A sound directly
// above or below has no direction and gives 0.
float CaptionFeed::DirectionDegrees(const engine::Transform& listener, const engine::Vector3& position) {
    const engine::Vector3 local = glm::inverse(listener.rotation()) * (position - listener.position());
    if (std::abs(local.x) < 1e-4f && std::abs(local.z) < 1e-4f) {
        return 0;
    }
    return glm::degrees(std::atan2(local.x, local.z));
}

float CaptionFeed::LoudnessAt(const engine::AudioSource& source, float volumeScale,
                              const engine::Vector3& listener) {
    float loudness = std::clamp(source.volume() * volumeScale, 0.f, 1.f);
    if (source.spatialBlend() >= 0.5f) {
        const float d = glm::length(source.transform().position() - listener);
        const float near = source.minDistance(), far = std::max(source.maxDistance(), near + 0.01f);
        // Full up to the near distance, then a linear fall: with near 1 and far 11, a sound at 6
        // keeps half.
        loudness *= d <= near ? 1.f : std::clamp(1.f - (d - near) / (far - near), 0.f, 1.f);
    }
    return loudness;
}

bool CaptionFeed::Wanted(CaptionCategory category, float loudness) const {
    const SettingsValues& v = _world.Get<GameSettings>().values();
    // The zero test still matters when the threshold is 0, as silence would otherwise pass.
    if (!v.captions || loudness < v.captionThreshold || loudness <= 0) {
        return false;
    }
    switch (category) {
        case CaptionCategory::Monster:
            return v.captionsMonster;
        case CaptionCategory::Environment:
            return v.captionsEnvironment;
        default:
            return v.captionsPlayer;
    }
}

void CaptionFeed::Report(CaptionCategory category, std::string_view term, const engine::AudioSource& source,
                         float volumeScale) {
    const engine::Transform* listener = Listener();
    // Without a listener the distance becomes 0, so the sound is not attenuated.
    const engine::Vector3 ears = listener ? listener->position() : source.transform().position();
    const bool positional = source.spatialBlend() >= 0.5f;
    Report(category, term, source.transform().position(), LoudnessAt(source, volumeScale, ears), positional);
}

void CaptionFeed::Report(CaptionCategory category, std::string_view term, const engine::Vector3& position,
                         float loudness, bool positional) {
    if (!Wanted(category, loudness)) {
        return;
    }
    Expire();
    const double now = Now();
    // Covers a noise marked before its sound; MarkHeard covers the reverse order.
    const bool heard = _heardTime >= 0 && now - _heardTime <= HeardWindow &&
                       glm::length(_heardAt - position) <= HeardDistance;
    for (int i = 0; i < _count; ++i) {
        Line& line = _lines[static_cast<size_t>(i)];
        if (line.term == term) {
            // The same sound again: one line, counted, pointing where it came from last.
            ++line.count;
            line.position = position;
            line.positional = positional;
            line.heard = line.heard || heard;
            line.until = now + ShowSeconds;
            line.revision = ++_revisions;
            return;
        }
    }
    // A repeat does not move its line, so the one dropped is the earliest added, even if recently
    // refreshed.
    if (_count == MaxLines) {
        std::move(_lines.begin() + 1, _lines.end(), _lines.begin());
        --_count;
    }
    _lines[static_cast<size_t>(_count++)] = {term, category, position,          positional,
                                             1,    heard,    now + ShowSeconds, ++_revisions};
}

void CaptionFeed::MarkHeard(const engine::Vector3& position) {
    _heardAt = position;
    _heardTime = Now();
    for (int i = 0; i < _count; ++i) {
        Line& line = _lines[static_cast<size_t>(i)];
        // Subtracting ShowSeconds recovers the last report time: for a noise at 10.0, a line
        // reported at 9.8 matches and one at 9.7 does not.
        if (!line.heard && glm::length(line.position - position) <= HeardDistance &&
            line.until - ShowSeconds >= _heardTime - HeardWindow) {
            line.heard = true;
            line.revision = ++_revisions;
        }
    }
}

void CaptionFeed::Expire() {
    const double now = Now();
    int kept = 0;
    for (int i = 0; i < _count; ++i) {
        // Survivors slide forward in place and keep their order.
        if (_lines[static_cast<size_t>(i)].until > now) {
            _lines[static_cast<size_t>(kept++)] = _lines[static_cast<size_t>(i)];
        }
    }
    _count = kept;
}
