/*
 * Start-up steps that must succeed before a world can load a scene. Control runs in one chain:
 * scene loading first prepares the world, which registers component types, reads the layer names
 * and then hooks up content scenes. The first failure ends the chain with false and a message in
 * `error`; steps already taken are not undone, so component types stay registered.
 */
#include "engine/boot/ContentSetup.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "engine/boot/EngineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/ContentScenes.h"
#include "engine/serial/LoadSession.h"

namespace engine {

bool LoadLayerNames(World& world, std::string& error) {
    const std::string file = world.options().contentDir + "/layers.json";
    if (!std::filesystem::is_regular_file(file)) {
        error = "layers.json: the content folder has no layer names (" + file + ")";
        return false;
    }
    LoadSession session(world);
    nlohmann::json doc;
    // Names are staged here and copied to the world only once the whole file has passed.
    std::array<std::string, Layers::Count> names;
    const Layers builtIn;
    // Seeding with the engine's names lets the duplicate check below catch a content layer that
    // reuses one of them.
    for (int i = 0; i < Layers::Count; ++i) {
        names[static_cast<size_t>(i)] = builtIn.Name(i);
    }

    if (session.ReadDocument(file, doc)) {
        const nlohmann::json* layers =
            doc.is_object() && doc.size() == 1 && doc.contains("layers") ? &doc["layers"] : nullptr;
        if (!layers || !layers->is_object()) {
            session.ErrorAt(doc, "expected {\"layers\": {\"<number>\": \"<name>\", ...}}");
        } else {
            // Stops at the first bad entry, so the message reports that one.
            for (auto it = layers->begin(); it != layers->end() && !session.failed(); ++it) {
                const std::string& key = it.key();
                int index = -1;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                // The whole key must be consumed: "8x" parses as 8 but stops before the x, and an
                // empty key fails in `ec`.
                if (ec != std::errc() || end != key.data() + key.size() || index < 0 ||
                    index >= Layers::Count) {
                    session.ErrorAt(it.value(), "\"" + key + "\" is not a layer number 0-31");
                } else if (!it.value().is_string() || it.value().get<std::string>().empty()) {
                    session.ErrorAt(it.value(),
                                    "layer " + key + " needs a non-empty name, got " + QuoteJson(it.value()));
                } else if (!builtIn.Name(index).empty() &&
                           builtIn.Name(index) != it.value().get<std::string>()) {
                    // Repeating an engine layer's own name is accepted; only a different one lands
                    // here.
                    session.ErrorAt(it.value(),
                                    "layer " + key + " is the engine's \"" + builtIn.Name(index) + "\"");
                } else {
                    std::string name = it.value().get<std::string>();
                    // Slot `index` is skipped so that an engine layer listed under its own name
                    // doesn't clash with itself.
                    for (int j = 0; j < Layers::Count; ++j) {
                        if (j != index && names[static_cast<size_t>(j)] == name) {
                            session.ErrorAt(it.value(), "the layer name \"" + name + "\" is used twice");
                            break;
                        }
                    }
                    names[static_cast<size_t>(index)] = std::move(name);
                }
            }
        }
    }
    if (session.failed()) {
        error = session.error();
        return false;
    }
    // Writes every slot, so a layer the file leaves out goes back to its built-in name, or to an
    // empty one.
    for (int i = 0; i < Layers::Count; ++i) {
        world.layers().SetName(i, names[static_cast<size_t>(i)]);
    }
    return true;
}

bool PrepareWorld(World& world, std::string& error) {
    RegisterEngineComponents(ComponentRegistry::Instance());
    if (!LoadLayerNames(world, error)) {
        return false;
    }
    UseContentScenes(world);
    return true;
}

bool PrepareWorldAndLoad(World& world, const std::string& scene, std::string& error) {
    if (!PrepareWorld(world, error)) {
        return false;
    }
    // Checked apart from loading so that a mistyped name gets its own message.
    if (!ContentSceneExists(world, scene)) {
        error = "no scene '" + scene + "' in " + world.options().contentDir + "/scenes";
        return false;
    }
    if (!world.sceneManager().LoadScene(scene)) {
        error = "the scene '" + scene + "' couldn't be loaded (the log says why)";
        return false;
    }
    return true;
}

}  // namespace engine
