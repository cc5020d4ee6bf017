/*
 * Registers the UI components, then feeds small JSON objects through the field tables of three
 * widgets on one object and checks what lands in them. A single load context gathers the errors of
 * every read.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace engine;

namespace {

struct Errors : LoadContext {
    // Grows across reads, since nothing here clears it.
    std::vector<std::string> messages;
    void Error(std::string m) override { messages.push_back(std::move(m)); }
    // Drops the callback, so an object reference would stay unresolved; the JSON below holds none.
    void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
    std::shared_ptr<const void> LoadAsset(std::type_index, const nlohmann::json&) override { return nullptr; }
};

TEST(WidgetFields, ContentFieldsReadByNameAndBadValuesAreReported) {
    RegisterUiComponents(ComponentRegistry::Instance());
    for (const char* name : {"Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "Button", "Toggle"}) {
        EXPECT_TRUE(ComponentRegistry::Instance().Find(name)) << name;
    }
    World world;
    auto* img = world.CreateGameObject("bar")->AddComponent<Image>();
    Errors ctx;
    // Asserted rather than expected, as the checks below mean nothing if the read fails.
    ASSERT_TRUE(ReadFields(FieldTableOf<Image>(), img,
                           nlohmann::json::parse(R"({"type": "Filled", "fillMethod": "Horizontal",
                               "fillAmount": 1.5, "color": [1, 0, 0, 0.5], "raycastTarget": false})"),
                           ctx));
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Horizontal);
    // The JSON gives 1.5, which reads back as 1 without failing the read.
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f) << "kept within 0..1";
    EXPECT_FLOAT_EQ(img->GetAlpha(), 0.5f);
    EXPECT_FALSE(img->raycastTarget);

    auto* text = img->gameObject().AddComponent<Text>();
    // An unknown enum name makes the whole read return false.
    EXPECT_FALSE(
        ReadFields(FieldTableOf<Text>(), text, nlohmann::json::parse(R"({"alignment": "Sideways"})"), ctx));
    EXPECT_FALSE(ctx.messages.empty());
    auto* button = img->gameObject().AddComponent<Button>();
    EXPECT_TRUE(
        ReadFields(FieldTableOf<Button>(), button, nlohmann::json::parse(R"({"interactable": false})"), ctx));
    EXPECT_FALSE(button->interactable);
}

}  // namespace
