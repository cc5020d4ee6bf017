#pragma once
// Templates by resource path, as game code asks for them:
//   auto slot = engine::Resources::Load("UI/InventorySlot");   // content/Resources/UI/InventorySlot.json
//   engine::Instantiate(*slot, listParent);

#include <memory>
#include <string_view>

namespace engine {

class Template;
class World;

struct Resources {
    /// From the world running the frame; null (logged) when missing or broken. Loaded once per World.
    static std::shared_ptr<const Template> Load(std::string_view resourcePath);
    static std::shared_ptr<const Template> Load(World& world, std::string_view resourcePath);
};

}  // namespace engine
