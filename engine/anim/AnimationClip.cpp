/*
 * Turns JSON into AnimationClip objects and samples their tracks. FromJson checks a document piece
 * by piece and gives up at the first fault, which it reports through ctx.Error before returning
 * null, so a caller gets a complete clip or none. The length is read before tracks and events
 * because both are checked against it. The loader leaves key and event times ascending, and the
 * samplers rely on that order for their binary search. The field codec at the end sends inline
 * objects through the same parser and anything else to the asset loader.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the first key strictly later than `time`: 0 before the first key, keys.size() at or
// after the last. The keys must be in ascending order. With keys at 0, 1 and 3, a time of 1 gives
// 2.
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float time) {
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

// Clamped to the first and last key; `blend` between the two keys around `time`. Keys that share
// a time jump to the later one.
template <class Key, class Blend>
auto SampleKeys(const std::vector<Key>& keys, float time, decltype(Key::value) empty, Blend blend)
    -> decltype(Key::value) {
    if (keys.empty()) {
        return empty;
    }
    const size_t i = UpperKey(keys, time);
    if (i == 0) {
        return keys.front().value;
    }
    if (i >= keys.size()) {
        return keys.back().value;
    }
    // Here a.time <= time < b.time. With keys at 1 and 3 and a time of 2, the blend factor is (2 -
    // 1) / 2 = 0.5. With keys at 0, 1, 1 and 2, a time of exactly 1 makes `a` the second key at 1,
    // which gives the jump.
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    const float span = b.time - a.time;
    return span > 0 ? blend(a.value, b.value, (time - a.time) / span) : b.value;
}

// Accepts exactly three numbers. `out` may be partly written on failure, so callers must drop it
// then.
bool ReadVector(const nlohmann::json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
}

bool IsFiniteNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// Keys are [time, [x, y, z]] pairs in ascending time inside [0, length].
template <class Key, class Convert>
bool ReadKeys(const nlohmann::json& list, float length, const std::string& where, std::vector<Key>& out,
              LoadContext& ctx, Convert convert) {
    if (!list.is_array()) {
        ctx.Error(where + ": expected a list of keys [time, [x, y, z]]");
        return false;
    }
    out.reserve(list.size());
    for (auto& k : list) {
        Vector3 v;
        if (!k.is_array() || k.size() != 2 || !IsFiniteNumber(k[0]) || !ReadVector(k[1], v)) {
            ctx.Error(where + ": expected a key [time, [x, y, z]], got " + QuoteJson(k));
            return false;
        }
        const float t = k[0].get<float>();
        // The small tolerance lets through times rounded slightly past the end: with length 0.5, a
        // key at 0.50005 passes and one at 0.501 fails.
        if (t < 0 || t > length + 1e-4f) {
            ctx.Error(where + ": key time " + QuoteJson(k[0]) + " lies outside the clip (0 to its length)");
            return false;
        }
        // Only a step backwards is refused. Equal times are allowed, since two keys at one time
        // make a sudden jump.
        if (!out.empty() && t < out.back().time) {
            ctx.Error(where + ": key times must ascend");
            return false;
        }
        out.push_back({t, convert(v)});
    }
    return true;
}

bool CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed,
               const std::string& where, LoadContext& ctx) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }) ==
            allowed.end()) {
            ctx.Error(where + ": unknown key '" + it.key() + "'");
            return false;
        }
    }
    return true;
}

}  // namespace

// A track without position keys yields zero, which looks like a real position, so check
// track.position for emptiness before writing the result.
Vector3 AnimationClip::SamplePosition(const ClipTrack& track, float time) {
    return SampleKeys(track.position, time, Vector3{0},
                      [](const Vector3& a, const Vector3& b, float t) { return math::Lerp(a, b, t); });
}

// Returns the identity rotation when the track has no rotation keys.
Quaternion AnimationClip::SampleRotation(const ClipTrack& track, float time) {
    return SampleKeys(track.rotation, time, math::Identity(),
                      [](const Quaternion& a, const Quaternion& b, float t) { return math::Slerp(a, b, t); });
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc, std::string name,
                                                       LoadContext& ctx) {
    // Built before `name` is moved into the clip, as every later message needs it.
    const std::string where = "clip '" + name + "'";
    if (!doc.is_object()) {
        ctx.Error(where + ": expected an object");
        return nullptr;
    }
    if (!CheckKeys(doc, {"name", "length", "loop", "tracks", "events"}, where, ctx)) {
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (doc.contains("name")) {  // inline clips name themselves
        if (!doc["name"].is_string()) {
            ctx.Error(where + ": \"name\" must be a text");
            return nullptr;
        }
        clip->name = doc["name"].get<std::string>();
    }
    // Zero is a valid length; it leaves room only for keys and events at time 0, within the
    // tolerance.
    if (!doc.contains("length") || !IsFiniteNumber(doc["length"]) || doc["length"].get<float>() < 0) {
        ctx.Error(where + ": needs a \"length\" in seconds (0 or more)");
        return nullptr;
    }
    clip->length = doc["length"].get<float>();
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) {
            ctx.Error(where + ": \"loop\" must be true or false");
            return nullptr;
        }
        clip->loop = doc["loop"].get<bool>();
    }
    if (doc.contains("tracks")) {
        const auto& tracks = doc["tracks"];
        if (!tracks.is_array()) {
            ctx.Error(where + ": \"tracks\" must be a list");
            return nullptr;
        }
        clip->tracks.reserve(tracks.size());
        for (auto& t : tracks) {
            if (!t.is_object() || !CheckKeys(t, {"path", "position", "rotation"}, where + " track", ctx)) {
                // CheckKeys has already reported an unknown key, so only the non-object case still
                // needs a message.
                if (!t.is_object()) {
                    ctx.Error(where + ": a track must be an object");
                }
                return nullptr;
            }
            ClipTrack track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) {
                    ctx.Error(where + ": a track's \"path\" must be a text");
                    return nullptr;
                }
                track.path = t["path"].get<std::string>();
            }
            const std::string tw = where + " track '" + track.path + "'";
            if (t.contains("position") &&
                !ReadKeys(t["position"], clip->length, tw + " position", track.position, ctx,
                          [](const Vector3& v) { return v; })) {
                return nullptr;
            }
            // Rotations are converted from Euler angles once, while loading, so sampling works on
            // quaternions only.
            if (t.contains("rotation") &&
                !ReadKeys(t["rotation"], clip->length, tw + " rotation", track.rotation, ctx,
                          [](const Vector3& e) { return math::Euler(e); })) {
                return nullptr;
            }
            clip->tracks.push_back(std::move(track));
        }
    }
    if (doc.contains("events")) {
        const auto& events = doc["events"];
        if (!events.is_array()) {
            ctx.Error(where + ": \"events\" must be a list");
            return nullptr;
        }
        for (auto& e : events) {
            if (!e.is_object() || !e.contains("time") || !IsFiniteNumber(e["time"]) ||
                !e.contains("function") || !e["function"].is_string() ||
                e["function"].get<std::string>().empty()) {
                ctx.Error(where + ": an event needs a \"time\" and a \"function\" name, got " + QuoteJson(e));
                return nullptr;
            }
            if (!CheckKeys(e, {"time", "function"}, where + " event", ctx)) {
                return nullptr;
            }
            const float t = e["time"].get<float>();
            if (t < 0 || t > clip->length + 1e-4f) {
                ctx.Error(where + ": event '" + e["function"].get<std::string>() +
                          "' lies outside the clip (0 to its length)");
                return nullptr;
            }
            // A time inside the tolerance but past the end is pulled back, so no stored event lies
            // beyond the clip's length.
            clip->events.push_back({std::min(t, clip->length), e["function"].get<std::string>()});
        }
        // Events may be listed in any order, unlike keys. The stable sort keeps those with equal
        // times in the order they were written.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// `m` changes only on success; a failed read leaves the previous clip in place. A null value
// counts as success and clears the field.
bool FieldCodec<std::shared_ptr<const AnimationClip>>::Read(std::shared_ptr<const AnimationClip>& m,
                                                            const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
        m.reset();
        return true;
    }
    if (v.is_object()) {
        // "inline" is the fallback name, used when the object has no "name" of its own.
        auto clip = AnimationClip::FromJson(v, "inline", ctx);
        if (!clip) {
            return false;
        }
        m = std::move(clip);
        return true;
    }
    auto p = ctx.LoadAsset(std::type_index(typeid(AnimationClip)), v);
    if (!p) {
        return false;
    }
    // The cast is unchecked: it relies on LoadAsset returning an object of the type requested
    // above.
    m = std::static_pointer_cast<const AnimationClip>(p);
    return true;
}

}  // namespace engine
