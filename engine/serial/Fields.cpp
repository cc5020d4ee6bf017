/*
 * Turns JSON values into C++ fields and reports what does not fit. ReadFields walks an object's
 * members, finds each one in the type's field table and calls its reader, which ends in one of the
 * codecs below; records and lists come back through the same path. Each codec checks the JSON form
 * first, reports a mismatch through the LoadContext and returns false, and that false stops the
 * enclosing read. Numbers that are not finite are refused.
 */
#include "engine/serial/Fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace engine {

std::string QuoteJson(const nlohmann::json& value) {
    constexpr size_t kShown = 200;
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw while an error is being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= kShown) {
        return text;
    }
    size_t cut = kShown;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character occupies bytes
    // 198 to 200, the cut moves from 200 back to 198 and drops it whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a UTF-8 sequence
    }
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " characters)";
}

namespace {
// A number that is finite as written but not as a float says so: "got [1e+308, 0, 0]" alone
// reads as if the form were wrong.
std::string NotFinite(const nlohmann::json& v) {
    return v.is_number() ? " (" + QuoteJson(v) + " is not a finite float)" : std::string();
}
}  // namespace

const FieldInfo* FindField(const std::vector<FieldInfo>& table, std::string_view name) {
    for (auto& f : table) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

std::vector<nlohmann::json::const_iterator> MembersInFileOrder(const nlohmann::json& object,
                                                               const LoadContext& ctx) {
    std::vector<nlohmann::json::const_iterator> members;
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        members.push_back(it);
    }
    // Where the context knows no lines, LineOf gives 0 for every member, and the stable sort
    // leaves the object's own iteration order.
    std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
        return ctx.LineOf(a.value()) < ctx.LineOf(b.value());
    });
    return members;
}

bool ReadFields(const std::vector<FieldInfo>& table, void* owner, const nlohmann::json& object,
                LoadContext& ctx) {
    for (auto it : MembersInFileOrder(object, ctx)) {
        // Entered before the lookup, so that the unknown field error also names the member and its
        // line; the destructor leaves the field on every return.
        FieldScope scope(ctx, it.key(), it.value());
        const FieldInfo* field = FindField(table, it.key());
        if (!field) {
            ctx.Error("unknown field");
            return false;
        }
        // Fields read before a failure keep their new values, so a caller must discard the owner
        // when this returns false.
        if (!field->read(owner, it.value(), ctx)) {
            return false;
        }
    }
    return true;
}

namespace detail {
// Requires exactly n numbers and room for n floats at `out`. Elements are stored as they are
// checked, so a failure can leave `out` partly written.
bool ReadFloats(const nlohmann::json& v, float* out, int n, LoadContext& ctx, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        ctx.Error(std::string("expected ") + what + ", got " + QuoteJson(v));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) {
            ctx.Error(std::string("expected ") + what + ", got " + QuoteJson(v));
            return false;
        }
        out[i] = v[static_cast<size_t>(i)].get<float>();
        if (!std::isfinite(out[i])) {
            ctx.Error(std::string("expected ") + what + ", got " + QuoteJson(v) +
                      NotFinite(v[static_cast<size_t>(i)]));
            return false;
        }
    }
    return true;
}
}  // namespace detail

bool FieldCodec<bool>::Read(bool& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_boolean()) {
        ctx.Error("expected true or false, got " + QuoteJson(v));
        return false;
    }
    m = v.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(int& m, const nlohmann::json& v, LoadContext& ctx) {
    // Non-negative integers parsed from text are held as unsigned, so they are compared as
    // unsigned: 3000000000 is refused rather than wrapped. A number written as 2.0 is a float to
    // the parser and is refused too.
    const bool fits =
        v.is_number_unsigned()
            ? v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
            : v.is_number_integer() && v.get<long long>() <= std::numeric_limits<int>::max() &&
                  v.get<long long>() >= std::numeric_limits<int>::min();
    if (!fits) {
        ctx.Error("expected a whole number, got " + QuoteJson(v));
        return false;
    }
    m = v.get<int>();
    return true;
}

bool FieldCodec<float>::Read(float& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number() || !std::isfinite(v.get<float>())) {
        ctx.Error("expected a number, got " + QuoteJson(v) + NotFinite(v));
        return false;
    }
    m = v.get<float>();
    return true;
}

bool FieldCodec<double>::Read(double& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        ctx.Error("expected a number, got " + QuoteJson(v));
        return false;
    }
    m = v.get<double>();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string()) {
        ctx.Error("expected a text, got " + QuoteJson(v));
        return false;
    }
    m = v.get<std::string>();
    return true;
}

bool FieldCodec<Quaternion>::Read(Quaternion& m, const nlohmann::json& v, LoadContext& ctx) {
    // Read into a local first, so a failure leaves the rotation untouched.
    Vector3 e;
    if (!detail::ReadFloats(v, &e.x, 3, ctx, "Euler angles [x, y, z]")) {
        return false;
    }
    m = math::Euler(e);
    return true;
}

bool FieldCodec<Color>::Read(Color& m, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Every character after the first must be a hex digit, since stoi alone would accept a
        // pair such as "+f" or stop early at "1g".
        const bool hex = s.size() > 1 && std::all_of(s.begin() + 1, s.end(),
                                                     [](unsigned char c) { return std::isxdigit(c) != 0; });
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && hex) {
            auto hex = [&](size_t i) {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f;
            };
            try {
                // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 because no fourth
                // pair is present.
                m = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
                return true;
            } catch (const std::exception&) {
            }
        }
        ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + QuoteJson(v));
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha stays 1 when only three numbers are given. Unlike the text form, array components
        // are not limited to 0..1.
        float c[4] = {1, 1, 1, 1};
        if (!detail::ReadFloats(v, c, static_cast<int>(v.size()), ctx, "a colour [r, g, b, a]")) {
            return false;
        }
        m = {c[0], c[1], c[2], c[3]};
        return true;
    }
    ctx.Error("expected a colour [r, g, b, a], got " + QuoteJson(v));
    return false;
}

bool FieldCodec<AnimationCurve>::Read(AnimationCurve& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) {
        ctx.Error("expected a curve [[time, value, inTangent, outTangent], ...], got " + QuoteJson(v));
        return false;
    }
    // Collected apart and handed over at the end, so a bad key leaves the existing curve as it
    // was.
    std::vector<Keyframe> keys;
    for (auto& k : v) {
        // Tangents left out stay 0: [0.5, 2] becomes the key {0.5, 2, 0, 0}.
        float f[4] = {0, 0, 0, 0};
        if (!k.is_array() || k.size() < 2 || k.size() > 4) {
            ctx.Error("expected a key [time, value, inTangent, outTangent], got " + QuoteJson(k));
            return false;
        }
        if (!detail::ReadFloats(k, f, static_cast<int>(k.size()), ctx, "a key")) {
            return false;
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    m.SetKeys(std::move(keys));
    return true;
}

}  // namespace engine
