#pragma once
// The level selection panel: one slot per level, made from "UI/LevelSlot" on its first frame,
// shown and hidden by 1 s fades in game time.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/LevelDataUI.h"

class MainMenu;

class LevelSelector : public engine::Component {
  public:
    static constexpr const char* TypeName = "LevelSelector";
    static constexpr const char* SlotTemplate = "UI/LevelSlot";
    static void Describe(engine::Fields<LevelSelector>& f);

    void Start() override;
    /// Escape closes the selection, as Back does.
    void Update() override;

    void ShowPanel();
    void HidePanel();
    /// Back to the menu.
    void Close();

    std::shared_ptr<const LevelDataUI> LevelData;
    /// Parent of the slots, laid out in child order.
    engine::Ref<engine::Transform> Container;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<MainMenu> Menu;
    engine::Ref<engine::Button> CloseButton;
    /// The extra level's slot stands apart from the grid, at this place of the container's
    /// centre (canvas units), so it never reads as one of the levels in order. Off: it goes to
    /// the middle of the list.
    bool ExtraSlotApart = false;
    engine::Vector2 ExtraSlotPosition{0, 0};

  private:
    void CreateSlots();
    void SetApart(engine::GameObject& slot);
};
