#pragma once
// The player's settings: look sensitivity, sound, language, input, quality, frame rate,
// captions, scares and layout. Kept in the preference store, applied the moment they change,
// with defaults that suit the platform (a phone or a desktop). Values read from the store are
// brought into range, so a hand-edited file cannot break the controls.

#include <optional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "game/input/InputType.h"

namespace engine {
class World;
}

enum class InputChoice { Auto = 0, Touch = 1, Keyboard = 2 };
enum class QualityChoice { Auto = 0, Low = 1, Medium = 2, High = 3 };
enum class ScareLevel { Full = 0, Reduced = 1, Off = 2 };

struct SettingsValues {
    // Look speed as a factor over the control's own sensitivity, per path and axis.
    float touchLookX = 1, touchLookY = 1;
    float mouseLookX = 1, mouseLookY = 1;
    bool invertY = false;
    float musicVolume = 0.8f, effectsVolume = 1;  ///< [0, 1]
    std::string language;                         ///< "en", "ru"; empty: the system's
    InputChoice input = InputChoice::Auto;
    QualityChoice quality = QualityChoice::Auto;
    int frameRateCap = 60;  ///< 30 or 60
    bool captions = true;
    bool captionsMonster = true, captionsEnvironment = true, captionsPlayer = true;
    float captionThreshold = 0.25f;  ///< loudness in [0, 1] below which a sound gets no caption
    ScareLevel scares = ScareLevel::Full;
    bool mirroredTouch = false;      ///< joystick on the right, look pad on the left
    float textSize = 1;              ///< factor over the design's font sizes
    float captionBackground = 0.6f;  ///< opacity of the caption lines' backdrop
    // The switches the level reads through PlayerOptions, kept under its keys.
    bool resume = true, debrief = true, haptics = true;

    /// What a new player starts with: a phone saves battery at 30 fps and reads larger text.
    static SettingsValues DefaultsFor(bool phone);
    /// The same values with every field brought into its range.
    SettingsValues Clamped() const;
    bool operator==(const SettingsValues&) const = default;
};

class GameSettings final : public engine::WorldSystem {
  public:
    explicit GameSettings(engine::World& world);

    /// The settings of the world running the frame.
    static GameSettings& Instance();

    /// Read from the store on first use.
    const SettingsValues& values() {
        EnsureLoaded();
        return _values;
    }
    /// Stores `values` (brought into range), writes the store and applies them now.
    void Set(const SettingsValues& values);
    /// Back to the platform's defaults, stored and applied.
    void Reset();

    /// A phone gets phone defaults; call before the first read (the app knows, tests choose).
    void SetPhone(bool phone);
    bool phone() const { return _phone; }
    /// The command line's choice wins over the stored one for this run.
    void FixLanguageForRun(bool fixed) { _languageFixed = fixed; }
    void FixInputForRun(bool fixed) { _inputFixed = fixed; }
    bool inputFixedForRun() const { return _inputFixed; }
    /// The mode "automatic" means on this machine (touch where a touch screen is); none leaves
    /// it to the scene.
    void SetAutoInput(std::optional<InputSpace::InputType> type) { _autoInput = type; }

    /// The world's render scale for the quality choice; 0 = the app's automatic scale.
    static float RenderScaleFor(QualityChoice quality);
    /// Factor for shakes and flashes: 1, 0.35 or 0.
    float ScareFactor() const;
    /// Counts each change; readers that copy a setting compare it to see a change cheaply.
    int revision() {
        EnsureLoaded();
        return _revision;
    }

    /// Reads the store again (a new store, a test) and applies.
    void Load();
    /// Pushes the values to the services that hold a copy (language, volumes, frame rate,
    /// labels shown now, the touch layout).
    void Apply();

  private:
    void Save() const;
    // Not in the constructor: a system made inside World::Get must not make another.
    void EnsureLoaded() {
        if (!_loaded) {
            Load();
        }
    }

    engine::World& _world;
    SettingsValues _values;
    bool _phone = false;
    bool _languageFixed = false, _inputFixed = false;
    std::optional<InputSpace::InputType> _autoInput;
    int _revision = 0;
    bool _loaded = false;
};
