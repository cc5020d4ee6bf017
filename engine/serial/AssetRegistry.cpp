/*
 * Holds the process-wide table of asset loaders and gives them a shared way to read a JSON file,
 * with failures reported through the load context.
 */
#include "engine/serial/AssetRegistry.h"

#include "engine/core/FileRead.h"
#include "engine/serial/JsonLines.h"

namespace engine {

AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

bool AssetRegistry::ReadJsonFile(const std::string& file, nlohmann::json& out, LoadContext& ctx) {
    std::string text, why;
    if (!ReadRegularFile(file, FileCaps::Json, text, why)) {
        ctx.Error("cannot open " + file + ": " + why);
        return false;
    }
    auto lines = std::make_shared<JsonLines>();
    JsonParseError error;
    bool ok = ParseJsonWithLines(text, out, *lines, error);
    // Begun even when parsing failed, because ErrorAtLine refers to the document begun last.
    ctx.BeginDocument(file, lines);
    if (!ok) {
        ctx.ErrorAtLine(error.line, error.message);
        return false;
    }
    return true;
}

}  // namespace engine
