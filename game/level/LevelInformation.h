#pragma once
// What the loading panel and the level selection show of one level. The defaults are a new
// record's placeholders; the level data replaces them with term keys.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"

struct LevelInformation {
    static void Describe(engine::Fields<LevelInformation>& f);

    /// Term key of the level's name, e.g. "#level_name_1".
    std::string LevelName;
    /// The picture on the level's slot.
    std::shared_ptr<const engine::Sprite> Icon;
    /// Term key of the difficulty name: "#easy", "#normal", "#hard" or "#insane".
    std::string Difficulty = "Easy";
    /// Term key of the level's description, e.g. "#level_description_1".
    std::string Description = "Description here";
    /// Always selectable, shown in the middle of the level list.
    bool IsExtraLevel = false;
};
