#pragma once
// One named part of a composite quest object (the generator): installed by using the object
// while holding the inventory item of the same name.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

namespace Assets::Scripts::LevelController::QuestObject {

struct GeneratorPart {
    static void Describe(engine::Fields<GeneratorPart>& f);

    /// The item name that installs this part; also the term key of the part's name.
    std::string Name;
    /// Shown once installed, hidden while missing; may be null.
    engine::Ref<engine::GameObject> VisualPart;
    bool Complete = false;
};

}  // namespace Assets::Scripts::LevelController::QuestObject
