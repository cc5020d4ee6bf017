#pragma once
// The consent panel a first start shows instead of the menu: the privacy policy and the terms of
// use as outside links, and an accept button that stores the consent and reveals the menu.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class MainMenu;

class GdprPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "GdprPanel";
    static void Describe(engine::Fields<GdprPanel>& f);

    /// Hides the panel and binds its buttons; empty addresses come from the link settings.
    void Awake() override;
    void OnDestroy() override;

    /// Shows the panel (at the next frame) and lets it take touches.
    void Show();
    /// Accepts: stores the consent at once, fades the panel out and the menu in.
    void Hide();

    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> PrivacyPolicyButton;
    engine::Ref<engine::Button> TermsOfUseButton;
    engine::Ref<MainMenu> Menu;

  private:
    void OpenLink(const std::string& url);

    std::string _privacyPolicyUrl;
    std::string _termsOfUse;
    int _acceptListener = 0, _privacyListener = 0, _termsListener = 0;
};
