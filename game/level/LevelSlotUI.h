#pragma once
// One slot of the level selection: picture, name, difficulty, best time, and the lock that
// holds until the level before it has been completed.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelInformation.h"

class LevelSlotUI : public engine::Component {
  public:
    static constexpr const char* TypeName = "LevelSlotUI";
    static constexpr const char* GameScene = "Development_scene";
    static constexpr const char* MenuScene = "Menu";
    static void Describe(engine::Fields<LevelSlotUI>& f);

    /// Sets the slot up for level `index` (0-based); reads its best time once.
    void Initialize(const LevelInformation& information, int index);

    /// The unlock rule: the first level, a level with a best time, an extra level, or one whose
    /// previous level has a best time (times in whole or part seconds; more than 0 counts).
    static bool IsUnlocked(int index, engine::TimeSpan ownBest, bool isExtraLevel,
                           engine::TimeSpan previousBest);
    /// The best time as the slot shows it: "--:--" under 1 s, else minutes and seconds.
    static std::string TimeLabel(engine::TimeSpan best);

    bool isUnlocked() const { return _unlocked; }
    int index() const { return _index; }

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> Lock;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Text> DifficultyText;
    engine::Ref<engine::Text> LevelNameText;
    engine::Ref<engine::Button> SelfButton;
    /// Optional: what unlocks a locked slot, and the extra level's mark.
    engine::Ref<engine::Text> LockText;
    engine::Ref<engine::Text> ExtraMark;
    /// Names the level whose completion unlocks this slot (shown while locked).
    void ShowUnlockHint(const std::string& levelBefore);

  private:
    void OnClick();
    void SetUnlocked(bool unlocked);

    LevelInformation _information;
    engine::TimeSpan _time;
    int _index = 0;
    bool _unlocked = false;
    bool _bound = false;
};
