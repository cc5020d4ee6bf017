#pragma once
// "What happened": after a death, the floor plan of the level with the monster's route and the
// player's over the last minute, each noise the monster heard (numbered, with what made it) and
// where it first saw the player. Told from the monsters' own records, never guessed.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/LevelPlan.h"
#include "game/enemies/NoiseKind.h"

class MonsterDebrief;

class DebriefPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "DebriefPanel";
    static void Describe(engine::Fields<DebriefPanel>& f);

    /// Hides the panel and binds its button.
    void Start() override;
    /// Draws the plan of the level being played with the live monsters' records and shows it.
    void Show();
    void Hide();

    /// Routes and marks for these records: each monster's route, the player's route (from the
    /// first record), each heard noise labelled by its order and kind ("1F", "2D": footsteps,
    /// door, U pick-up, T trap), and an X where the player stood when first seen.
    static content::PlanMarks MarksFor(const std::vector<const MonsterDebrief*>& debriefs);
    /// The letter a noise of this kind is labelled with; 0 for none.
    static char KindLetter(NoiseKind kind);
    const content::PlanMarks& marks() const { return _marks; }

    /// Where the plan is shown (its sprite is replaced).
    engine::Ref<engine::Image> PlanImage;
    engine::Ref<engine::Button> CloseButton;

  private:
    content::PlanMarks _marks;
};
