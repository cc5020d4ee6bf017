/*
 * Fits the on-screen controls to touch or keyboard mode and drives the action button's icon, fade
 * and click. Initialize reads the current input type and may run more than once, since
 * ApplySettings calls it again after rebuilding the input. It therefore removes its earlier click
 * listener, and Mirror acts only when the side really changes. A click ends in the Interact call
 * of the current Character, if there is one.
 */
#include "game/input/ControlView.h"

#include "engine/ui/RectTransform.h"
#include "game/settings/GameSettings.h"

#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "game/host/SceneExtensions.h"
#include "game/host/Terms.h"
#include "game/input/InputSystem.h"
#include "game/player/Character.h"

void ControlView::Initialize() {
    const bool mobile = InputSpace::InputSystem::Instance().InputType() == InputSpace::InputType::Mobile;
    engine::Button* found = nullptr;
    for (engine::Transform* child : transform().children()) {
        child->gameObject().SetActive(mobile);
        // The first child with this name that has a Button wins. If there is none, the button set
        // earlier is kept.
        if (!found && child->gameObject().name() == "ButtonAction") {
            found = child->gameObject().GetComponent<engine::Button>();
        }
    }
    if (found) {
        _buttonAction = found;
    }
    ShowKeyboardLabels(!mobile);
    Mirror(GameSettings::Instance().values().mirroredTouch);
    engine::Button* button = _buttonAction.get();
    if (!button) {
        return;
    }
    // Zero means that no listener was added yet. Without the removal, a second Initialize would
    // make one click interact twice.
    if (_listener) {
        button->onClick.RemoveListener(_listener);
    }
    engine::Ref<ControlView> self(this);
    _listener = button->onClick.AddListener([self] {
        if (self) {
            self->OnButtonAction();
        }
    });
    // In keyboard mode the loop above has just hidden every child, the action button among them,
    // so it is switched on again here.
    button->gameObject().SetActive(true);
}

void ControlView::UpdateButtonAction(const std::shared_ptr<const engine::Sprite>& sprite) {
    engine::Button* button = _buttonAction.get();
    if (!button) {
        return;
    }
    // Takes effect at once, so a button that is still fading out no longer accepts clicks.
    button->interactable = sprite != nullptr;
    auto* image = button->GetComponent<engine::Image>();
    // Must come before both branches: a fade-out left running would reach its end and deactivate a
    // button that has just been shown again.
    _fade.Kill();
    if (sprite) {
        button->gameObject().SetActive(true);
        if (image) {
            _fade = engine::Tweens::DOFade(image, 1.f, FadeDuration).SetEase(engine::Ease::OutSine);
        }
        if (image) {
            // The icon changes only on the way in. When fading out the old icon stays, so the
            // player sees it dim and not vanish.
            SceneExtensions::SetSprite(*image, sprite);
        }
    } else if (image) {
        // A plain pointer keeps the action inside std::function's own buffer (no allocation as
        // the player looks on and off things): a fade completes only while its image, and so
        // the image's object, still lives.
        engine::GameObject* go = &button->gameObject();
        _fade =
            engine::Tweens::DOFade(image, 0.f, FadeDuration).SetEase(engine::Ease::OutSine).OnComplete([go] {
                go->SetActive(false);
            });
    } else {
        // With no image there is nothing to fade, so the button is hidden immediately.
        button->gameObject().SetActive(false);
    }
}

void ControlView::ShowKeyboardLabels(bool keyboard) {
    if (engine::Text* label = _keyLabel.get()) {
        label->text = "E";
        label->gameObject().SetActive(keyboard);
    }
    if (engine::Text* hint = _keysHint.get()) {
        hint->text = Terms::Get(Terms::KeysHint);
        hint->gameObject().SetActive(keyboard);
    }
}

void ControlView::Update() {
    engine::Text* hint = _keysHint.get();
    // Once hidden, the hint ends this method here on later frames, until Initialize in keyboard
    // mode shows it again.
    if (!hint || !hint->gameObject().activeSelf()) {
        return;
    }
    auto& input = InputSpace::InputSystem::Instance();
    if (input.GetAxis("Horizontal") != 0 || input.GetAxis("Vertical") != 0) {
        hint->gameObject().SetActive(false);
    }
}

void ControlView::ApplySettings(bool mirrored) {
    Mirror(mirrored);
    auto& input = InputSpace::InputSystem::Instance();
    const auto wanted = input.forcedInputType();
    if (wanted && *wanted != input.InputType() && input.virtualInput()) {
        // The order matters: Initialize on the input drops all registered axes, and this object's
        // Initialize then activates the touch controls. A Joystick enabled that way registers with
        // the new input, whereas in the reverse order its axes would be lost.
        input.SetInputType(*wanted);
        input.Initialize();
        Initialize();
    }
}

void ControlView::Mirror(bool mirrored) {
    // The flip is its own inverse and works on the current layout, so repeating it for an
    // unchanged setting would put the controls back on the other side.
    if (mirrored != _mirrored) {
        _mirrored = mirrored;
        // Each control swaps sides about the screen's middle line.
        for (engine::Transform* child : transform().children()) {
            auto* rt = child->gameObject().GetComponent<engine::RectTransform>();
            if (!rt) {
                continue;
            }
            // Saved because the next line overwrites it. For example, anchors 0.7 to 0.9 with
            // pivot 1 and x -40 become anchors 0.1 to 0.3 with pivot 0 and x 40.
            const float minX = rt->anchorMin.x;
            rt->anchorMin.x = 1 - rt->anchorMax.x;
            rt->anchorMax.x = 1 - minX;
            rt->pivot.x = 1 - rt->pivot.x;
            rt->anchoredPosition.x = -rt->anchoredPosition.x;
        }
    }
}

void ControlView::OnButtonAction() {
    if (Character* c = Character::Instance.get()) {
        c->Interact();
    }
}
