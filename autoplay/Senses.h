#pragma once
// Everything the bot takes in of the running game as a player would: what the main camera
// shows of the monsters (in the view, nothing between, lit or near), the danger HUD as it is
// drawn (the heart's opacity and tint, the arrow's and the ear's opacity) and the chase music
// as it is heard. Refreshed once a frame; the bot's other parts read these, never the
// components behind them.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class World;
class Image;
class SpriteRenderer;
class AudioSource;
class Button;
class Light;
class Text;
}  // namespace engine
class Enemy;
class QuestHint;
class InventoryUI;

namespace autoplay {

class Senses {
  public:
    /// A monster on screen: where it stands (its feet) and flat metres off.
    struct Sighting {
        engine::Vector3 feet{0};
        float distance = 0;
    };

    /// A level scene has started: the HUD's pieces, the monsters and the lamps are looked up.
    void Begin(engine::World& world);
    /// Looks and listens once this frame.
    void Update(engine::World& world);

    // The HUD as drawn.
    /// The heart icon shows and is not fading out.
    bool heartShown() const { return _heartShown; }
    /// How far its tint has gone from white toward the full red of a monster right there, 0 to 1.
    float heartRedness() const { return _redness; }
    /// The walking metres of the heart's reddest and palest beats (the HUD's own range).
    float heartNearest() const { return _heartNear; }
    float heartFarthest() const { return _heartFar; }
    /// The arrow behind the player shows and is not fading out.
    bool arrowShown() const { return _arrowShown; }
    /// The ear icon's opacity.
    float earOpacity() const { return _earAlpha; }
    /// The goal line's text (it stays written while faded out).
    const std::string& goalText() const { return _goal; }
    /// The inventory row, left to right: the item each slot's icon stands for, and its count
    /// (shown above one).
    struct Slot {
        std::string item;
        int amount = 1;
    };
    const std::vector<Slot>& inventory() const { return _slots; }
    /// Whether the action button shows, and its icon's name.
    bool actionShown() const { return _actionShown; }
    const std::string& actionIcon() const { return _actionIcon; }
    /// Whether the hint's marker shows, and where on the screen (screen units).
    bool hintShown() const { return _hintShown; }
    engine::Vector2 hintAt() const { return _hintAt; }

    // What is heard.
    /// The chase music plays and is not fading out.
    bool chaseMusic() const { return _chaseMusic; }

    // What the camera shows.
    const std::vector<Sighting>& monsters() const { return _seen; }

    /// Flat metres within which a monster in view is made out even in the dark.
    static constexpr float NearSight = 6;
    /// Flat metres beyond which nothing on screen is made out.
    static constexpr float FarSight = 14;

  private:
    bool Lit(const engine::Vector3& p) const;
    void ReadInventory();
    void ReadButtons();

    engine::Ref<engine::Image> _heartIcon;
    engine::Ref<engine::SpriteRenderer> _arrow;
    engine::Ref<engine::Image> _ear;
    engine::Ref<engine::AudioSource> _chase;
    engine::Ref<QuestHint> _hint;
    engine::Ref<InventoryUI> _row;
    std::vector<engine::Ref<Enemy>> _monsters;
    std::vector<engine::Ref<engine::Light>> _lights;

    float _heartNear = 10, _heartFar = 100;
    float _heartAlpha = 0, _arrowAlpha = 0, _chaseVolume = 0;
    bool _heartShown = false, _arrowShown = false, _chaseMusic = false;
    float _redness = 0;
    float _earAlpha = 0;
    std::string _goal;
    std::vector<Slot> _slots;
    bool _actionShown = false;
    std::string _actionIcon;
    bool _hintShown = false;
    engine::Vector2 _hintAt{0};
    std::vector<Sighting> _seen;
};

}  // namespace autoplay
