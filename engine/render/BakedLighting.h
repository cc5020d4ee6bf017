#pragma once
// Lamp light baked offline into a scene's room shells (tools/bake_lights.py writes
// content/lightmaps/<scene>.json and its lightmap PNG). Each room's walls, floors and ceilings
// come as one mesh per material with lightmap coordinates; the lightmap holds, per texel, the
// share of up to three lamp channels (soft shadows in) and the ambient occlusion. A renderer
// multiplies each channel by its lamps' colour and intensity of the moment, so flicker shows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Sprite;

struct BakedLamp {
    Vector3 position{0};     ///< world, where the scene puts the lamp
    float intensity = 1.0f;  ///< what the bake assumed, for sharing a channel
};

struct BakedMesh {
    std::string material;      ///< content path
    std::string materialName;  ///< the material's own name, as renderers carry it
    /// The boxes the mesh stands for: world centre and scale, for finding their renderers.
    std::vector<Vector3> boxCentres, boxScales;
    static constexpr int kVertexFloats = 10;  ///< position, normal, texture uv, lightmap uv
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    Vector3 centre{0};  ///< bounding sphere, world
    float radius = 0;
};

struct BakedRoom {
    std::string room;                              ///< the RenderRoom object's name
    std::vector<std::vector<BakedLamp>> channels;  ///< at most 3: red, green, blue of the lightmap
    std::vector<BakedMesh> meshes;
};

struct BakedLighting {
    std::vector<BakedRoom> rooms;
    std::shared_ptr<const Sprite> lightmap;

    /// Reads a bake's JSON text (the lightmap is loaded apart); null with `error` set when it
    /// is malformed: indices past the vertices, more than 3 channels, missing fields.
    static std::shared_ptr<BakedLighting> Parse(const std::string& text, std::string& error);
    /// The bake of `scene` under `contentDir`: null without error when the scene has none, null
    /// with `error` set when its files are unreadable or malformed.
    static std::shared_ptr<const BakedLighting> Load(const std::string& contentDir, const std::string& scene,
                                                     std::string& error);
};

}  // namespace engine
