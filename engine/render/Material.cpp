/*
 * Stores a material's named floats as a searched list and loads materials from JSON. The loader
 * reads the fixed keys through MaterialFields and the free-form floats by hand, then hands back a
 * finished material. A failure in either part returns null, so a partly filled material never gets
 * out.
 */
#include "engine/render/Material.h"

#include "engine/render/Sprite.h"
#include "engine/serial/AssetRegistry.h"

namespace engine {

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [key, v] : _floats) {
        if (key == property) {
            // Overwriting in place keeps each name in the list at most once, which lets the
            // lookups stop at the first match.
            v = value;
            return;
        }
    }
    _floats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    for (const auto& [key, v] : _floats) {
        if (key == property) return v;
    }
    return fallback;
}

bool Material::HasProperty(std::string_view property) const {
    for (const auto& entry : _floats) {
        if (entry.first == property) return true;
    }
    return false;
}

const std::shared_ptr<const Material>& Material::Default() {
    // Built on the first call and shared by all later ones, so callers may compare or keep the
    // pointer.
    static const std::shared_ptr<const Material> material = std::make_shared<Material>();
    return material;
}

namespace {
// Gives ReadFields a described target for the fixed keys. A key added here must also be copied
// into the Material in the loader below, or its value is lost.
struct MaterialFields {
    std::string name;
    Color color = Color::White();
    Color emissionColor = Color::Black();
    bool transparent = false;
    std::shared_ptr<const Sprite> texture;
    static void Describe(Fields<MaterialFields>& f) {
        f.Add("name", &MaterialFields::name)
            .Add("color", &MaterialFields::color)
            .Add("emissionColor", &MaterialFields::emissionColor)
            .Add("transparent", &MaterialFields::transparent)
            .Add("texture", &MaterialFields::texture);
    }
};
}  // namespace

void RegisterMaterialLoader() {
    AssetRegistry::Instance().RegisterLoader<Material>(
        [](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const Material> {
            nlohmann::json doc;
            if (!AssetRegistry::ReadJsonFile(s.file, doc, ctx)) return nullptr;
            if (!doc.is_object()) {
                ctx.Error("a material must be a JSON object");
                return nullptr;
            }
            nlohmann::json plain = doc;
            // MaterialFields has no floats member, so the field reader gets a copy without that
            // key; doc keeps it for the pass below.
            plain.erase("floats");
            MaterialFields fields;
            if (!ReadFields(FieldTableOf<MaterialFields>(), &fields, plain, ctx)) return nullptr;
            auto m = std::make_shared<Material>();
            m->name = fields.name;
            m->color = fields.color;
            m->emissionColor = fields.emissionColor;
            m->transparent = fields.transparent;
            m->texture = fields.texture;
            // The key is optional, and without it the material simply has no properties.
            if (auto it = doc.find("floats"); it != doc.end()) {
                if (!it->is_object()) {
                    ctx.Error("material floats must be an object of name: number");
                    return nullptr;
                }
                for (auto& [key, value] : it->items()) {
                    // Integers pass too: 1 is stored as 1.0f, while "1" in quotes is an error.
                    if (!value.is_number()) {
                        ctx.Error("material float '" + key + "' must be a number");
                        return nullptr;
                    }
                    m->SetFloat(key, value.get<float>());
                }
            }
            return m;
        });
}

}  // namespace engine
