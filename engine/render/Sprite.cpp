/*
 * Makes sprites in two forms: decoded pictures with RGBA pixels, and procedural ones that carry
 * just an icon name and a size. The registered loader chooses by path: "icon:<name>" is
 * procedural, a .png is read and decoded, and a .json either points to a .png or describes an
 * icon. DecodePng works on bytes in memory and reports through a string, so code outside the asset
 * loader can use it too. The stb_image macros must come before its include, since they decide what
 * that header compiles.
 */
#include "engine/render/Sprite.h"

#include "engine/core/FileRead.h"
#include "engine/serial/AssetRegistry.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC  // private copy: other libraries may carry their own
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// An empty icon becomes "blank" while the name stays empty. No pixels are set here.
std::shared_ptr<const Sprite> Sprite::Procedural(const std::string& icon, Vector2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = icon;
    s->icon = icon.empty() ? std::string("blank") : icon;
    s->size = size;
    return s;
}

// Returns a sprite with only its size and pixels set; the name is left to the caller.
std::shared_ptr<Sprite> Sprite::DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // stb_image takes the length as an int, so anything above the largest 32-bit int must be
    // refused before the casts below.
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        error = "empty or oversized image";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The header tells the size; a huge picture is refused before any pixel is decoded.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG image";
        return nullptr;
    }
    if (w > MaxSide || h > MaxSide) {
        error = std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
                std::to_string(MaxSide) + " a side an image may have";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds. `channels` still reports the file's own
    // count, so it must not be used to size the buffer.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG image";
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->size = {static_cast<float>(w), static_cast<float>(h)};
    // Widened before multiplying so the product is not computed in int; a 2x3 image copies 24
    // bytes. The sprite owns its copy, so stb's buffer can be freed right after.
    s->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return s;
}

namespace {
bool EndsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix. Case matters: "a.PNG" does not end with ".png".
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// `file` is what gets opened; `path` is the content name, used in messages and as the sprite's
// name.
std::shared_ptr<const Sprite> LoadPng(const std::string& path, const std::string& file, LoadContext& ctx) {
    std::string text, error;
    if (!ReadRegularFile(file, FileCaps::Image, text, error)) {
        ctx.Error("cannot open sprite " + path + ": " + error);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto s = Sprite::DecodePng(bytes, error);
    if (!s) {
        ctx.Error("cannot decode sprite " + path + ": " + error);
        return nullptr;
    }
    s->name = path;
    return s;
}
}  // namespace

void RegisterSpriteLoader() {
    AssetRegistry::Instance().RegisterLoader<Sprite>(
        [](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const Sprite> {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. "icon:key" yields "key", and a bare "icon:" has length 5 and is refused.
            if (s.path.rfind("icon:", 0) == 0) {
                if (s.path.size() == 5) {
                    ctx.Error("an icon sprite needs a name after 'icon:'");
                    return nullptr;
                }
                return Sprite::Procedural(s.path.substr(5));
            }
            if (EndsWith(s.path, ".png")) return LoadPng(s.path, s.file, ctx);
            if (!EndsWith(s.path, ".json")) {
                ctx.Error("a sprite is a .png file, a .json description or 'icon:<name>': " + s.path);
                return nullptr;
            }
            nlohmann::json doc;
            if (!AssetRegistry::ReadJsonFile(s.file, doc, ctx)) return nullptr;
            // {"image": "x.png"}: a drawn picture under a stable name that content already uses.
            if (doc.is_object() && doc.contains("image")) {
                const auto& image = doc["image"];
                if (!image.is_string() || !EndsWith(image.get<std::string>(), ".png")) {
                    ctx.Error("a sprite description's \"image\" must be the path of a .png file");
                    return nullptr;
                }
                // Loads the picture as a sprite asset of its own; "size" and "icon" in this
                // description are then not read. The typeid must name the same type as the cast,
                // because the cast does no check. A null result stays null.
                return std::static_pointer_cast<const Sprite>(ctx.LoadAsset(typeid(Sprite), image));
            }
            Vector2 size{64, 64};
            if (doc.contains("size")) {
                const auto& v = doc["size"];
                // The order matters: the type and length are tested before get<float>(), which
                // throws on a value that is not a number.
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
                    v[0].get<float>() <= 0 || v[1].get<float>() <= 0) {
                    ctx.Error("sprite size must be [width, height] in positive pixels");
                    return nullptr;
                }
                size = {v[0].get<float>(), v[1].get<float>()};
            }
            // contains() is false for JSON that is not an object, so a file holding just a list
            // ends here with an error before doc["icon"] is evaluated.
            if (!doc.contains("icon") || !doc["icon"].is_string() || doc["icon"].get<std::string>().empty()) {
                ctx.Error("a sprite description needs an \"icon\" name");
                return nullptr;
            }
            return Sprite::Procedural(doc["icon"].get<std::string>(), size);
        });
}

}  // namespace engine
