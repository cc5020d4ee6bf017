/*
 * Builds the level selection panel and fades it in and out. Start hides the panel, makes the slots
 * from the level data and binds the close button. From then on ShowPanel and HidePanel work on the
 * canvas group, whose interactable flag also tells Update whether Escape counts. Each cancels the
 * fade in progress before starting its own, so the latest call decides whether the panel ends up
 * active.
 */
#include "game/level/LevelSelector.h"

#include <algorithm>
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/serial/Template.h"
#include "engine/time/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/host/Terms.h"
#include "game/level/BindClick.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"

using engine::Ease;
using engine::Tweens;

void LevelSelector::Describe(engine::Fields<LevelSelector>& f) {
    f.Add("LevelData", &LevelSelector::LevelData)
        .Add("Container", &LevelSelector::Container)
        .Add("Group", &LevelSelector::Group)
        .Add("Menu", &LevelSelector::Menu)
        .Add("CloseButton", &LevelSelector::CloseButton)
        .Add("ExtraSlotApart", &LevelSelector::ExtraSlotApart)
        .Add("ExtraSlotPosition", &LevelSelector::ExtraSlotPosition);
}

void LevelSelector::Start() {
    gameObject().SetActive(false);
    CreateSlots();
    BindClick(CloseButton.get(), this, &LevelSelector::Close);
}

void LevelSelector::CreateSlots() {
    if (!LevelData || !Container) {
        return;
    }
    auto slotTemplate = engine::Resources::Load(SlotTemplate);
    if (!slotTemplate) {
        return;
    }
    const int count = static_cast<int>(LevelData->LevelInfo.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(*slotTemplate, Container.get());
        LevelSlotUI* slot = copy ? copy->GetComponent<LevelSlotUI>() : nullptr;
        if (!slot) {
            continue;
        }
        // Never null here, since i stays below the size of the same list.
        const LevelInformation& info = *LevelData->Find(i);
        slot->Initialize(info, i);
        // The hint names the level before because a best time there is what opens this one.
        if (i > 0 && !slot->isUnlocked()) {
            if (const LevelInformation* before = LevelData->Find(i - 1)) {
                slot->ShowUnlockHint(Terms::Get(before->LevelName));
            }
        }
        if (info.IsExtraLevel && ExtraSlotApart) {
            SetApart(*copy);
        } else if (info.IsExtraLevel) {
            // In the middle of the list; never past the slots made so far.
            const int middle = std::min(count / 2, Container->childCount() - 1);
            // With 7 levels in a container that began empty, an extra level at index 6 moves to
            // min(3, 6) = 3, while one at index 1 has only two slots to go by and gets min(3, 1) =
            // 1.
            copy->transform().SetSiblingIndex(middle);
        }
    }
}

void LevelSelector::SetApart(engine::GameObject& slot) {
    slot.AddComponent<engine::LayoutElement>();
    if (auto* rt = slot.GetComponent<engine::RectTransform>()) {
        // With anchors and pivot all at the centre, the position is the offset of the slot's
        // centre from the container's centre.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = ExtraSlotPosition;
    }
}

void LevelSelector::Update() {
    // HidePanel clears interactable at once, so Escape during the fade-out does not close the
    // panel a second time.
    if (Group && Group->interactable && engine::Input::GetKeyDown("escape")) {
        Close();
    }
}

void LevelSelector::ShowPanel() {
    if (!Group) {
        gameObject().SetActive(true);
        return;
    }
    // A hide still fading would deactivate the panel just shown.
    Tweens::Kill(Group.get());
    Group->alpha = 0;
    gameObject().SetActive(true);
    Group->interactable = true;
    Tweens::DOFade(Group.get(), 1, 1).SetEase(Ease::OutSine);
}

void LevelSelector::HidePanel() {
    if (!Group) {
        gameObject().SetActive(false);
        return;
    }
    Tweens::Kill(Group.get());
    Group->interactable = false;
    // The fade can outlast the selector; the Ref lets the callback find that out before touching
    // it.
    engine::Ref<LevelSelector> self(this);
    Tweens::DOFade(Group.get(), 0, 1).SetEase(Ease::OutSine).OnComplete([self] {
        if (self) {
            self->gameObject().SetActive(false);
        }
    });
}

void LevelSelector::Close() {
    if (Menu) {
        // The menu is asked to show right away, not after the panel's fade has ended.
        Menu->Show();
    }
    HidePanel();
}
