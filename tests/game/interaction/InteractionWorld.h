#pragma once
// The player world with an action button on the controls and helpers that put things in
// front of the player's eyes.

#include <memory>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/input/ControlView.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/interaction/InteractableObject.h"
#include "support/PlayerWorld.h"

struct InteractionWorld : PlayerWorld {
    InteractionWorld() {
        engine::GameObject* go = world->CreateGameObject("ButtonAction", &ControlView::Instance->transform());
        Fill(go, {0.8f, 0}, {1, 0.2f});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<engine::Button>();
        ControlView::Instance->SetButtonAction(button);
        Step(60);  // the player settles on the floor
    }

    engine::Vector3 Eye() const { return character->camera()->transform().position(); }

    /// A thin interactable board facing the player, its near face `distance` ahead of the eye.
    GeneralInteractionObject* Board(float distance, float sideways = 0) {
        engine::GameObject* go = world->CreateGameObject("Board");
        go->transform().SetPosition(Eye() + engine::Vector3{sideways, 0, distance + 0.05f});
        go->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.1f});
        go->AddComponent<InteractableObject>();
        auto* general = go->AddComponent<GeneralInteractionObject>();
        general->InterractionSprite = engine::Sprite::Procedural("hand");
        return general;
    }

    /// The icon on the action button while it is usable, else null.
    std::shared_ptr<const engine::Sprite> ButtonIcon() const {
        return button->interactable ? button->GetComponent<engine::Image>()->sprite : nullptr;
    }

    engine::Button* button = nullptr;
};
