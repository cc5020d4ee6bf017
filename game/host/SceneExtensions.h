#pragma once
// Small scene helpers.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

struct SceneExtensions {
    /// Puts `sprite` on the image unless it already shows it; null clears the image.
    static void SetSprite(engine::Image& image, const std::shared_ptr<const engine::Sprite>& sprite) {
        if (image.sprite == sprite) {
            return;
        }
        image.sprite.reset();
        if (sprite) {
            image.sprite = sprite;
        }
    }

    /// The T of each direct child that has one, in child order; grandchildren are not visited.
    template <class T>
    static std::vector<T*> GetComponentsInFirstLevelChindrens(const engine::GameObject& go) {
        std::vector<T*> out;
        for (engine::Transform* child : go.transform().children()) {
            if (T* c = child->gameObject().GetComponent<T>()) {
                out.push_back(c);
            }
        }
        return out;
    }
};
