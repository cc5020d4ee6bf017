/*
 * Reads, bounds, stores and applies the player's settings. Exchange lists every stored field once,
 * and its save flag sets the direction. Load starts from the platform's defaults, lets the store
 * override them and keeps the clamped result; Set clamps the new values, writes them out and calls
 * Apply, which pushes them to the services. Load and Set both raise the revision, so code holding
 * copies can tell that they are out of date.
 */
#include "game/settings/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Preferences.h"
#include "engine/text/Localization.h"
#include "game/host/LocalizedText.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerOptions.h"

namespace {

// Plain keys: settings are no secret and a player may edit them by hand.
constexpr const char* Prefix = "Settings.";

// The finite check comes first because std::clamp lets NaN through. With the range 0.25 to 3 and
// fallback 1, a value of 5 becomes 3, while NaN or infinity becomes 1.
float ClampStep(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

template <class E>
E ClampEnum(E v, E last, E fallback) {
    // A stored number can be anything, so it is checked as an int. This relies on enumerators
    // running from 0 to `last` without gaps: 7 read for InputChoice, whose last value is 2, gives
    // the fallback.
    const int i = static_cast<int>(v);
    return i < 0 || i > static_cast<int>(last) ? fallback : v;
}

// When reading, the value already in `v` is passed as the default, so a missing key leaves the
// field as it was. Callers must therefore fill the fields before a read.
struct Store {
    engine::PreferenceStore& s;
    std::string Key(const char* name) const { return std::string(Prefix) + name; }
    void Float(const char* name, float& v, bool save) {
        if (save) {
            s.SetFloat(Key(name), v);
        } else {
            v = s.GetFloat(Key(name), v);
        }
    }
    void Bool(const char* name, bool& v, bool save) {
        if (save) {
            s.SetInt(Key(name), v ? 1 : 0);
        } else {
            v = s.GetInt(Key(name), v ? 1 : 0) != 0;
        }
    }
    void Int(const char* name, int& v, bool save) {
        if (save) {
            s.SetInt(Key(name), v);
        } else {
            v = s.GetInt(Key(name), v);
        }
    }
    template <class E>
    void Enum(const char* name, E& v, bool save) {
        // The int carries the value both ways. After a read it may lie outside the enumerators
        // until Clamped has run, so it must not be used before that.
        int i = static_cast<int>(v);
        Int(name, i, save);
        v = static_cast<E>(i);
    }
    // Under the level's own key, read the way PlayerOptions reads it, so both always agree.
    void Option(const char* key, bool& v, bool save) {
        // The key goes in without the prefix, and only numbers above zero count as on: a stored -1
        // is off here but would be on in Bool.
        if (save) {
            s.SetInt(key, v ? 1 : 0);
        } else {
            v = s.GetInt(key, v ? 1 : 0) > 0;
        }
    }
    void String(const char* name, std::string& v, bool save) {
        if (save) {
            s.SetString(Key(name), v);
        } else {
            v = s.GetString(Key(name), v);
        }
    }
};

// One list of fields for reading and writing, so the two cannot drift apart.
void Exchange(Store st, SettingsValues& v, bool save) {
    // These names are the stored keys. If one is renamed, values saved under the old name are no
    // longer found and the field falls back to its default.
    st.Float("TouchLookX", v.touchLookX, save);
    st.Float("TouchLookY", v.touchLookY, save);
    st.Float("MouseLookX", v.mouseLookX, save);
    st.Float("MouseLookY", v.mouseLookY, save);
    st.Bool("InvertY", v.invertY, save);
    st.Float("MusicVolume", v.musicVolume, save);
    st.Float("EffectsVolume", v.effectsVolume, save);
    st.String("Language", v.language, save);
    st.Enum("Input", v.input, save);
    st.Enum("Quality", v.quality, save);
    st.Int("FrameRateCap", v.frameRateCap, save);
    st.Bool("Captions", v.captions, save);
    st.Bool("CaptionsMonster", v.captionsMonster, save);
    st.Bool("CaptionsEnvironment", v.captionsEnvironment, save);
    st.Bool("CaptionsPlayer", v.captionsPlayer, save);
    st.Float("CaptionThreshold", v.captionThreshold, save);
    st.Enum("Scares", v.scares, save);
    st.Bool("MirroredTouch", v.mirroredTouch, save);
    st.Float("TextSize", v.textSize, save);
    st.Float("CaptionBackground", v.captionBackground, save);
    st.Option(PlayerOptions::ResumeKey, v.resume, save);
    st.Option(PlayerOptions::DebriefKey, v.debrief, save);
    st.Option(PlayerOptions::HapticsKey, v.haptics, save);
}

}  // namespace

SettingsValues SettingsValues::DefaultsFor(bool phone) {
    // The member initialisers are the desktop defaults; only fields that differ on a phone are set
    // below.
    SettingsValues v;
    if (phone) {
        v.frameRateCap = 30;
        v.textSize = 1.2f;
    }
    return v;
}

SettingsValues SettingsValues::Clamped() const {
    const SettingsValues d;
    SettingsValues v = *this;
    v.touchLookX = ClampStep(v.touchLookX, 0.25f, 3, d.touchLookX);
    v.touchLookY = ClampStep(v.touchLookY, 0.25f, 3, d.touchLookY);
    v.mouseLookX = ClampStep(v.mouseLookX, 0.25f, 3, d.mouseLookX);
    v.mouseLookY = ClampStep(v.mouseLookY, 0.25f, 3, d.mouseLookY);
    v.musicVolume = ClampStep(v.musicVolume, 0, 1, d.musicVolume);
    v.effectsVolume = ClampStep(v.effectsVolume, 0, 1, d.effectsVolume);
    // An unknown language turns into the empty string, which stands for the system's language.
    if (v.language != "en" && v.language != "ru") {
        v.language.clear();
    }
    v.input = ClampEnum(v.input, InputChoice::Keyboard, d.input);
    v.quality = ClampEnum(v.quality, QualityChoice::High, d.quality);
    // Leaves only two outcomes: 0, -5 and 30 give 30, while 31 and 144 give 60.
    v.frameRateCap = v.frameRateCap <= 30 ? 30 : 60;
    v.captionThreshold = ClampStep(v.captionThreshold, 0, 1, d.captionThreshold);
    v.scares = ClampEnum(v.scares, ScareLevel::Off, d.scares);
    v.textSize = ClampStep(v.textSize, 0.8f, 1.6f, d.textSize);
    v.captionBackground = ClampStep(v.captionBackground, 0, 1, d.captionBackground);
    return v;
}

GameSettings::GameSettings(engine::World& world) : _world(world) {}

GameSettings& GameSettings::Instance() {
    return engine::World::Current().Get<GameSettings>();
}

void GameSettings::Load() {
    // The defaults go in first to cover missing keys: a phone with no stored cap gets 30, but a
    // stored 60 wins. Load changes only the values held here; the services get them from Apply.
    SettingsValues v = SettingsValues::DefaultsFor(_phone);
    Exchange(Store{_world.Get<engine::Preferences>().store()}, v, false);
    _values = v.Clamped();
    _loaded = true;
    ++_revision;
}

void GameSettings::SetPhone(bool phone) {
    _phone = phone;
    // Reads again because the platform decides what fills the missing keys.
    Load();
    Apply();
}

void GameSettings::Set(const SettingsValues& values) {
    // Without the load, `before` would hold the initialisers instead of the stored choices, and
    // the comparisons below would see changes the player did not make.
    EnsureLoaded();
    const SettingsValues before = _values;
    _values = values.Clamped();
    // A choice the player makes now wins over the command line's for the rest of the run.
    _languageFixed = _languageFixed && _values.language == before.language;
    // Each flag is judged by its own field: a new volume keeps both, a new language drops only the
    // language flag.
    _inputFixed = _inputFixed && _values.input == before.input;
    ++_revision;
    Save();
    Apply();
    engine::log::Info("settings saved");
}

void GameSettings::Reset() {
    Set(SettingsValues::DefaultsFor(_phone));
}

void GameSettings::Save() const {
    auto& prefs = _world.Get<engine::Preferences>();
    // Exchange takes a mutable reference because it also reads, so this const method hands it a
    // copy.
    SettingsValues v = _values;
    Exchange(Store{prefs.store()}, v, true);
    prefs.Save();
}

float GameSettings::RenderScaleFor(QualityChoice quality) {
    switch (quality) {
        case QualityChoice::Low:
            return 0.5f;
        case QualityChoice::Medium:
            return 0.75f;
        case QualityChoice::High:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float GameSettings::ScareFactor() const {
    switch (_values.scares) {
        case ScareLevel::Reduced:
            return 0.35f;
        case ScareLevel::Off:
            return 0.0f;
        default:
            return 1.0f;
    }
}

void GameSettings::Apply() {
    EnsureLoaded();
    if (!_languageFixed) {
        auto& loc = _world.Get<engine::Localization>();
        if (loc.language() != _values.language) {
            loc.SetLanguage(_values.language);
        }
    }
    // Runs after the language switch, so that the labels pick up text in the new language.
    for (LocalizedText* label : _world.FindObjectsOfType<LocalizedText>()) {
        label->Refresh();
    }
    _world.Get<engine::AudioSystem>().SetGroupVolumes(_values.musicVolume, _values.effectsVolume);
    _world.clock().targetFrameRate = _values.frameRateCap;
    auto& input = _world.Get<InputSpace::InputSystem>();
    // While the command line's choice holds, the stored one is kept but not pushed to the input
    // system.
    if (!_inputFixed) {
        switch (_values.input) {
            case InputChoice::Touch:
                input.SetForcedInputType(InputSpace::InputType::Mobile);
                break;
            case InputChoice::Keyboard:
                input.SetForcedInputType(InputSpace::InputType::Standalone);
                break;
            default:
                // Automatic forces a mode only if one was given for this machine; otherwise no
                // call is made.
                if (_autoInput) {
                    input.SetForcedInputType(_autoInput);
                }
                break;
        }
    }
    // The control view may be absent, and then there is no layout to update.
    if (ControlView* view = ControlView::Instance.get()) {
        view->ApplySettings(_values.mirroredTouch);
    }
}
