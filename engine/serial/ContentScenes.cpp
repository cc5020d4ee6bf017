/*
 * Builds a scene's objects from its JSON file and plugs that builder into the scene manager. The
 * scene name becomes a path under the content root, the document is read through a LoadSession,
 * and ObjectBuild creates the objects in the given scene. Problems collect in the session, whose
 * error text is handed back at the end.
 */
#include "engine/serial/ContentScenes.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/serial/ContentPath.h"
#include "engine/serial/LoadSession.h"
#include "engine/serial/ObjectBuild.h"

namespace engine {

bool BuildSceneFromContent(World& world, Scene& scene, std::string& error) {
    std::string why;
    const std::string relative = "scenes/" + scene.name() + ".json";
    std::string file = ResolveContentPath(world.options().contentDir, relative, why);
    if (file.empty()) {
        error = "bad scene name '" + scene.name() + "': " + why;
        return false;
    }
    if (!std::filesystem::is_regular_file(file)) {
        error = "no scene '" + scene.name() + "' (" + relative + " does not exist)";
        return false;
    }
    LoadSession session(world);
    session.SetScratchScene(&scene);
    nlohmann::json doc;
    bool ok = session.ReadDocument(file, doc);
    if (ok) {
        // The scope is given this object's address, so build is declared first and outlives it.
        ObjectBuild build(session, scene);
        LoadSession::DocumentScope scope(session, file, session.lines(), &build, {});
        const nlohmann::json* objects = nullptr;
        // is_object must come first, since indexing an array or number by key throws. On an object
        // without "objects", the index inserts a null, which then fails is_array.
        if (!doc.is_object() || !(objects = &doc["objects"])->is_array()) {
            session.ErrorAt(doc, "a scene file is {\"objects\": [...]}");
        } else if (doc.size() != 1) {
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                if (it.key() != "objects") {
                    session.ErrorAt(it.value(), "unknown key \"" + it.key() + "\" in a scene");
                }
            }
        } else {
            for (auto& object : *objects) {
                if (!build.BuildObject(object, nullptr)) {
                    break;
                }
            }
            // Runs after the loop so that every object built from the file already exists.
            build.ResolveAll();
        }
        // The session's state decides the outcome, which also covers errors raised while
        // resolving.
        ok = !session.failed();
    }
    if (!ok) {
        error = session.error();
    }
    return ok;
}

void UseContentScenes(World& world) {
    world.sceneManager().SetSource(BuildSceneFromContent);
}

bool ContentSceneExists(const World& world, const std::string& name) {
    std::string why;
    // Uses the same path rules as building, so a name such as "../x" simply counts as not
    // existing.
    std::string file = ResolveContentPath(world.options().contentDir, "scenes/" + name + ".json", why);
    return !file.empty() && std::filesystem::is_regular_file(file);
}

}  // namespace engine
