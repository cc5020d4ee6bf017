/*
 * Turns a scene's baked JSON and lightmap PNG into one BakedLighting object. Load builds both file
 * paths from the scene name, hands the JSON text to Parse, then decodes the PNG with
 * Sprite::DecodePng and attaches it. Parse walks rooms, lamp channels and meshes, with ParseMesh
 * checking and unpacking each mesh. Failures come back as null plus a message that gains a prefix
 * on the way up, such as "lightmaps/hall.json: Kitchen: an index past the vertices".
 */
#include "engine/render/BakedLighting.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Binary mode keeps PNG bytes unchanged. An empty file still counts as read and gives an empty
// string, which the JSON or PNG decoder then refuses.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Takes three consecutive numbers starting at `first`, so [1500, 0, 250] becomes (1.5, 0, 0.25).
// The at() calls throw when an element is missing, which Parse catches.
Vector3 Millimetres(const nlohmann::json& a, size_t first) {
    return Vector3(a.at(first).get<float>(), a.at(first + 1).get<float>(), a.at(first + 2).get<float>()) *
           0.001f;
}

// Fills `mesh` as it goes, so on false it holds partial data and the caller must drop it. Missing
// or mistyped fields throw instead of returning false.
bool ParseMesh(const nlohmann::json& j, BakedMesh& mesh, std::string& error) {
    mesh.material = j.at("material").get<std::string>();
    mesh.materialName = j.value("name", std::string());
    for (const auto& box : j.at("boxes")) {
        if (box.size() != 6) {
            error = "a box is centre and scale, six numbers";
            return false;
        }
        mesh.boxCentres.push_back(Millimetres(box, 0));
        mesh.boxScales.push_back(Millimetres(box, 3));
    }
    const auto& v = j.at("vertices");
    // A whole number of vertices is needed for the modulo below to pick the right scale and for
    // the division into `count` to be exact.
    if (v.size() % BakedMesh::kVertexFloats != 0) {
        error = "vertices come in tens of numbers";
        return false;
    }
    mesh.vertices.reserve(v.size());
    // x y z in mm, normal, uv in thousandths, lightmap uv in millionths.
    constexpr float kScale[BakedMesh::kVertexFloats] = {1e-3f, 1e-3f, 1e-3f, 1,     1,
                                                        1,     1e-3f, 1e-3f, 1e-6f, 1e-6f};
    for (size_t i = 0; i < v.size(); ++i) {
        // The position within a vertex picks the scale: element 18 is slot 8, a lightmap u, so
        // 500000 becomes 0.5.
        mesh.vertices.push_back(v[i].get<float>() * kScale[i % BakedMesh::kVertexFloats]);
    }
    const size_t count = v.size() / BakedMesh::kVertexFloats;
    for (const auto& i : j.at("indices")) {
        // Read as signed 64-bit so that a negative or huge index is still recognisable here,
        // before it is narrowed to 32 bits.
        const auto index = i.get<std::int64_t>();
        if (index < 0 || static_cast<size_t>(index) >= count) {
            error = "an index past the vertices";
            return false;
        }
        mesh.indices.push_back(static_cast<std::uint32_t>(index));
    }
    if (mesh.indices.size() % 3 != 0 || count == 0) {
        error = "a mesh needs whole triangles";
        return false;
    }
    // The starting values are inverted so the first vertex replaces both; `count` is known to be
    // above zero by now.
    Vector3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 p(mesh.vertices[i * 10], mesh.vertices[i * 10 + 1], mesh.vertices[i * 10 + 2]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    mesh.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounding box: corners (0,0,0) and (4,3,0) give radius 2.5 around
    // (2, 1.5, 0). The sphere encloses the vertices but need not be the tightest one.
    mesh.radius = glm::length(hi - lo) * 0.5f;
    return true;
}

}  // namespace

std::shared_ptr<BakedLighting> BakedLighting::Parse(const std::string& text, std::string& error) {
    // With exceptions turned off here, bad syntax yields a discarded value; the try block below
    // handles missing fields and wrong types.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto bake = std::make_shared<BakedLighting>();
    try {
        for (const auto& r : doc.at("rooms")) {
            BakedRoom room;
            room.room = r.at("room").get<std::string>();
            for (const auto& channel : r.at("channels")) {
                std::vector<BakedLamp> lamps;
                for (const auto& lamp : channel) {
                    if (lamp.size() != 4) {
                        error = room.room + ": a lamp is x y z and intensity";
                        return nullptr;
                    }
                    // Intensity is stored in thousandths: 2500 means 2.5.
                    lamps.push_back({Millimetres(lamp, 0), lamp.at(3).get<float>() * 0.001f});
                }
                room.channels.push_back(std::move(lamps));
            }
            if (room.channels.size() > 3) {
                error = room.room + ": more than three lamp channels";
                return nullptr;
            }
            for (const auto& m : r.at("meshes")) {
                BakedMesh mesh;
                if (!ParseMesh(m, mesh, error)) {
                    error.insert(0, room.room + ": ");
                    return nullptr;
                }
                room.meshes.push_back(std::move(mesh));
            }
            bake->rooms.push_back(std::move(room));
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return bake;
}

std::shared_ptr<const BakedLighting> BakedLighting::Load(const std::string& contentDir,
                                                         const std::string& scene, std::string& error) {
    // Such names return null with `error` untouched, just like a scene without a bake. Callers
    // tell that apart from a failure by `error`, so it should be empty on entry.
    if (contentDir.empty() || scene.empty() || scene.find('/') != std::string::npos ||
        scene.find("..") != std::string::npos) {
        return nullptr;
    }
    const std::string base = contentDir + "/lightmaps/" + scene;
    std::string text;
    if (!std::filesystem::exists(base + ".json")) {
        return nullptr;
    }
    if (!ReadFile(base + ".json", text)) {
        error = "cannot read " + base + ".json";
        return nullptr;
    }
    auto bake = Parse(text, error);
    if (!bake) {
        error = "lightmaps/" + scene + ".json: " + error;
        return nullptr;
    }
    std::string png;
    // Once the JSON exists the PNG is required, so its absence is an error and not "no bake".
    if (!ReadFile(base + ".png", png)) {
        error = "cannot read " + base + ".png";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    auto lightmap = Sprite::DecodePng(bytes, error);
    if (!lightmap) {
        error = "lightmaps/" + scene + ".png: " + error;
        return nullptr;
    }
    // Parse leaves the lightmap null; it is set only here, after both files have decoded.
    bake->lightmap = std::move(lightmap);
    return bake;
}

}  // namespace engine
