#pragma once
// Registers the component types of game/quests: quest objects, goals and the hint.

namespace engine {
class ComponentRegistry;
}

void RegisterQuestsComponents(engine::ComponentRegistry& registry);
