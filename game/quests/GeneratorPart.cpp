/*
 * Registers a part's fields by name with the engine's field system, so that CompositeQuestObject
 * can describe its _parts list.
 */
#include "game/quests/GeneratorPart.h"

#include "engine/serial/Fields.h"

namespace Assets::Scripts::LevelController::QuestObject {

void GeneratorPart::Describe(engine::Fields<GeneratorPart>& f) {
    f.Add("Name", &GeneratorPart::Name)
        .Add("VisualPart", &GeneratorPart::VisualPart)
        .Add("Complete", &GeneratorPart::Complete);
}

}  // namespace Assets::Scripts::LevelController::QuestObject
