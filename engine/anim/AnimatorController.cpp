/*
 * Builds an AnimatorController from JSON and resolves every name in it to an index. FromJson reads
 * parameters, then states, then the default state and last the transitions, because each later
 * part looks up names that the earlier ones stored. The finished transitions and conditions hold
 * only positions in the `states` and `parameters` vectors, so reordering or erasing entries
 * afterwards would make them point at the wrong ones. The helpers report their own errors, except
 * ParseMode and ModeFits, which leave the message to the caller. The first error ends the load
 * with null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {

// Also checks that `obj` is an object at all, so callers can go straight on to look up its keys.
bool OnlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& where,
              LoadContext& ctx) {
    if (!obj.is_object()) {
        ctx.Error(where + ": expected an object, got " + QuoteJson(obj));
        return false;
    }
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
            ctx.Error(where + ": unknown key '" + it.key() + "'");
            return false;
        }
    }
    return true;
}

// Reads a required text; an empty one counts as missing. The contains() test must come first,
// because operator[] on a const json object requires the key to exist.
bool ReadName(const nlohmann::json& obj, const char* key, const std::string& where, std::string& out,
              LoadContext& ctx) {
    if (!obj.contains(key) || !obj[key].is_string() || obj[key].get<std::string>().empty()) {
        ctx.Error(where + ": needs a \"" + key + "\" text");
        return false;
    }
    out = obj[key].get<std::string>();
    return true;
}

// Reads an optional number: when the key is absent it succeeds and leaves `out` alone, so the
// caller's initial value serves as the default. A state without "speed" keeps 1, for instance.
bool ReadNumber(const nlohmann::json& obj, const char* key, const std::string& where, float& out,
                LoadContext& ctx) {
    if (!obj.contains(key)) {
        return true;
    }
    if (!obj[key].is_number() || !std::isfinite(obj[key].get<double>())) {
        ctx.Error(where + ": \"" + key + "\" must be a number");
        return false;
    }
    out = obj[key].get<float>();
    return true;
}

// Matching is case-sensitive, and `mode` is untouched when nothing matches.
bool ParseMode(const std::string& s, ConditionMode& mode) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};
    for (auto& [name, m] : kModes) {
        if (s == name) {
            mode = m;
            return true;
        }
    }
    return false;
}

// Says which comparisons make sense for a parameter type. A trigger can only be tested for being
// set, a float only against a bound, while an int may also be compared for equality.
bool ModeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::If;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    return false;
}

}  // namespace

// Linear search whose result is what AnimatorCondition::parameter stores. FromJson refuses
// duplicate names, so in a loaded controller at most one entry matches.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The counterpart for states; transitions and defaultState store its result.
int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, std::string name,
                                                                 LoadContext& ctx) {
    const std::string where = "animator '" + name + "'";
    if (!OnlyKeys(doc, {"parameters", "states", "transitions", "defaultState"}, where, ctx)) {
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);

    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_array()) {
            ctx.Error(where + ": \"parameters\" must be a list");
            return nullptr;
        }
        for (auto& p : doc["parameters"]) {
            const std::string pw = where + " parameter";
            if (!OnlyKeys(p, {"name", "type", "default"}, pw, ctx)) {
                return nullptr;
            }
            AnimatorParameter param;
            if (!ReadName(p, "name", pw, param.name, ctx)) {
                return nullptr;
            }
            std::string type;
            if (!ReadName(p, "type", pw + " '" + param.name + "'", type, ctx)) {
                return nullptr;
            }
            // The new parameter is not in the list yet, so a hit means an earlier entry has the
            // same name.
            if (c->FindParameter(param.name) >= 0) {
                ctx.Error(where + ": parameter '" + param.name + "' is declared twice");
                return nullptr;
            }
            // A missing default and an explicit null are treated alike: both leave the initial
            // value of AnimatorParameter (false, 0).
            const nlohmann::json def = p.contains("default") ? p["default"] : nlohmann::json();
            bool ok = true;
            if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                ok = def.is_null() || def.is_boolean();
                if (def.is_boolean()) {
                    param.defaultBool = def.get<bool>();
                }
            } else if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                // A trigger takes no default, not even false.
                ok = def.is_null();
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                ok = def.is_null() || def.is_number();
                if (def.is_number()) {
                    param.defaultFloat = def.get<float>();
                }
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                // Only JSON integers fit: 2 is accepted, 2.0 is not. A float parameter takes both.
                ok = def.is_null() || def.is_number_integer();
                if (def.is_number_integer()) {
                    param.defaultInt = def.get<int>();
                }
            } else {
                ctx.Error(fmt::format("{} '{}': type must be bool, float, int or trigger, got '{}'", pw,
                                      param.name, type));
                return nullptr;
            }
            if (!ok) {
                ctx.Error(fmt::format("{} '{}': default {} does not fit its type {}", pw, param.name,
                                      QuoteJson(def), type));
                return nullptr;
            }
            c->parameters.push_back(std::move(param));
        }
    }

    // At least one state is required, which also keeps the initial defaultState of 0 a valid
    // index: without a "defaultState" key, the first state listed is the default.
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
        ctx.Error(where + ": needs a list of \"states\"");
        return nullptr;
    }
    for (auto& s : doc["states"]) {
        const std::string sw = where + " state";
        if (!OnlyKeys(s, {"name", "clip", "speed"}, sw, ctx)) {
            return nullptr;
        }
        AnimatorState state;
        if (!ReadName(s, "name", sw, state.name, ctx)) {
            return nullptr;
        }
        if (c->FindState(state.name) >= 0) {
            ctx.Error(where + ": state '" + state.name + "' is declared twice");
            return nullptr;
        }
        if (!ReadNumber(s, "speed", sw + " '" + state.name + "'", state.speed, ctx)) {
            return nullptr;
        }
        if (s.contains("clip")) {
            // An inline clip is parsed here rather than through the field codec so that its
            // fallback name tells where it belongs: state "Run" of controller "hero" gives
            // "hero/Run". The codec handles the other forms, a resource path or null, and null
            // leaves the state without a clip.
            if (s["clip"].is_object()) {
                auto clip = AnimationClip::FromJson(s["clip"], c->name + "/" + state.name, ctx);
                if (!clip) {
                    return nullptr;
                }
                state.clip = std::move(clip);
            } else if (!FieldCodec<std::shared_ptr<const AnimationClip>>::Read(state.clip, s["clip"], ctx)) {
                return nullptr;
            }
        }
        c->states.push_back(std::move(state));
    }
    if (doc.contains("defaultState")) {
        std::string def;
        if (!ReadName(doc, "defaultState", where, def, ctx)) {
            return nullptr;
        }
        // Possible only now that all states are in the list; an unknown name gives -1 and fails
        // the load.
        c->defaultState = c->FindState(def);
        if (c->defaultState < 0) {
            ctx.Error(where + ": default state '" + def + "' is not one of its states");
            return nullptr;
        }
    }

    if (doc.contains("transitions")) {
        if (!doc["transitions"].is_array()) {
            ctx.Error(where + ": \"transitions\" must be a list");
            return nullptr;
        }
        for (auto& t : doc["transitions"]) {
            const std::string tw = where + " transition";
            if (!OnlyKeys(t, {"from", "to", "conditions", "exitTime"}, tw, ctx)) {
                return nullptr;
            }
            AnimatorTransition tr;
            std::string from, to;
            if (!ReadName(t, "from", tw, from, ctx) || !ReadName(t, "to", tw, to, ctx)) {
                return nullptr;
            }
            const std::string tn = fmt::format("{} {} -> {}", tw, from, to);
            // "Any" is a reserved word here and is tested before the state names, so it means
            // every state even if one is called that.
            tr.from = from == "Any" ? -1 : c->FindState(from);
            tr.to = c->FindState(to);
            // An index of -1 has two meanings for `from`: any state, or a name not found. The text
            // has to be compared again to tell them apart; for `to`, -1 is always an error.
            if ((from != "Any" && tr.from < 0) || tr.to < 0) {
                ctx.Error(tn + ": names a state that does not exist");
                return nullptr;
            }
            if (t.contains("exitTime")) {
                // The presence of the key is what switches the exit time on, so an exitTime of 0
                // still counts as one.
                tr.hasExitTime = true;
                if (!ReadNumber(t, "exitTime", tn, tr.exitTime, ctx)) {
                    return nullptr;
                }
            }
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) {
                    ctx.Error(tn + ": \"conditions\" must be a list");
                    return nullptr;
                }
                for (auto& cond : t["conditions"]) {
                    if (!OnlyKeys(cond, {"parameter", "mode", "threshold"}, tn + " condition", ctx)) {
                        return nullptr;
                    }
                    std::string pname;
                    if (!ReadName(cond, "parameter", tn + " condition", pname, ctx)) {
                        return nullptr;
                    }
                    AnimatorCondition ac;
                    ac.parameter = c->FindParameter(pname);
                    if (ac.parameter < 0) {
                        ctx.Error(fmt::format("{}: condition on unknown parameter '{}'", tn, pname));
                        return nullptr;
                    }
                    const auto type = c->parameters[static_cast<size_t>(ac.parameter)].type;
                    // Bool and trigger conditions may leave the mode out, as the initial value
                    // `If` suits both. Numbers have no such fallback.
                    const bool needsMode =
                        type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                    if (cond.contains("mode")) {
                        if (!cond["mode"].is_string() ||
                            !ParseMode(cond["mode"].get<std::string>(), ac.mode)) {
                            ctx.Error(
                                tn + ": condition mode must be if, ifNot, greater, less, equals or notEqual");
                            return nullptr;
                        }
                    } else if (needsMode) {
                        ctx.Error(fmt::format("{}: a condition on number '{}' needs a \"mode\"", tn, pname));
                        return nullptr;
                    }
                    // A failure here implies that "mode" was given, since the default `If` fits
                    // the types allowed to omit it. That is why the message can quote
                    // cond["mode"].
                    if (!ModeFits(type, ac.mode)) {
                        ctx.Error(fmt::format("{}: mode {} does not fit parameter '{}'", tn,
                                              QuoteJson(cond["mode"]), pname));
                        return nullptr;
                    }
                    // An omitted threshold stays 0, so "greater" alone means above zero.
                    if (!ReadNumber(cond, "threshold", tn, ac.threshold, ctx)) {
                        return nullptr;
                    }
                    tr.conditions.push_back(ac);
                }
            }
            // Checked after both parts are read, since either one is enough. An empty "conditions"
            // list counts the same as none.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                // It would fire every frame.
                ctx.Error(tn + ": needs a condition or an exit time");
                return nullptr;
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

}  // namespace engine
