/*
 * Runs the consent panel from first display to acceptance. Awake leaves it hidden, with its links
 * resolved and its buttons bound; Show makes it visible and touchable. The accept button leads to
 * Hide, which starts the fade, stores the consent and brings up the menu. The canvas group is
 * optional: without it the panel switches on and off with no fade.
 */
#include "game/services/GdprPanel.h"

#include "engine/core/World.h"
#include "engine/platform/LinkOpener.h"
#include "engine/serial/Fields.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Tweens.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/services/LinkSettings.h"

void GdprPanel::Describe(engine::Fields<GdprPanel>& f) {
    f.Add("Group", &GdprPanel::Group)
        .Add("AcceptButton", &GdprPanel::AcceptButton)
        .Add("PrivacyPolicyButton", &GdprPanel::PrivacyPolicyButton)
        .Add("TermsOfUseButton", &GdprPanel::TermsOfUseButton)
        .Add("Menu", &GdprPanel::Menu)
        .Add("_privacyPolicyUrl", &GdprPanel::_privacyPolicyUrl)
        .Add("_termsOfUse", &GdprPanel::_termsOfUse);
}

void GdprPanel::Awake() {
    if (Group) {
        Group->alpha = 0;
    }
    gameObject().SetActive(false);
    auto links = LinkSettings::Of(world());
    // An address set through the field table wins; the link settings fill in only an empty one.
    if (_privacyPolicyUrl.empty()) {
        _privacyPolicyUrl = links->privacyPolicyUrl;
    }
    if (_termsOfUse.empty()) {
        _termsOfUse = links->termsOfUseUrl;
    }
    if (AcceptButton) {
        // The listeners capture a bare this, so their ids are kept for OnDestroy to unbind them; a
        // button that outlived the panel would otherwise call into a destroyed object.
        _acceptListener = AcceptButton->onClick.AddListener([this] { Hide(); });
    }
    if (PrivacyPolicyButton) {
        _privacyListener = PrivacyPolicyButton->onClick.AddListener([this] { OpenLink(_privacyPolicyUrl); });
    }
    if (TermsOfUseButton) {
        _termsListener = TermsOfUseButton->onClick.AddListener([this] { OpenLink(_termsOfUse); });
    }
}

void GdprPanel::OnDestroy() {
    if (AcceptButton) {
        AcceptButton->onClick.RemoveListener(_acceptListener);
    }
    if (PrivacyPolicyButton) {
        PrivacyPolicyButton->onClick.RemoveListener(_privacyListener);
    }
    if (TermsOfUseButton) {
        TermsOfUseButton->onClick.RemoveListener(_termsListener);
    }
}

void GdprPanel::OpenLink(const std::string& url) {
    // Hands the address to the system's browser and returns; the panel stays.
    world().Get<engine::LinkOpener>().Open(url);
}

void GdprPanel::Show() {
    if (Group) {
        // Ends a fade-out still running from an earlier Hide, which would otherwise pull the alpha
        // back down and deactivate the panel just shown.
        engine::Tweens::Kill(Group.get());
        Group->alpha = 0;
    }
    gameObject().SetActive(true);
    if (Group) {
        Group->interactable = true;
        engine::Tweens::DOFade(Group.get(), 1, 0).SetEase(engine::Ease::OutSine);
    }
}

void GdprPanel::Hide() {
    if (Group) {
        // Touches are refused before the fade begins, so a second press on accept during it cannot
        // run Hide again.
        Group->interactable = false;
        engine::Tweens::Kill(Group.get());
        // The callback runs after Hide has returned, so it holds a checked reference in case the
        // panel is destroyed during the fade.
        engine::Ref<engine::GameObject> self(&gameObject());
        engine::Tweens::DOFade(Group.get(), 0, 1).SetEase(engine::Ease::OutSine).OnComplete([self] {
            if (self) {
                self->SetActive(false);
            }
        });
    } else {
        gameObject().SetActive(false);
    }
    // Nothing from here on waits for the fade: the consent is written and the menu shown while the
    // panel is still fading out.
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::GdprKey, 1);
    // Saved at once: consent must not be asked again after the app is killed.
    engine::PlayerPrefs::Save();
    if (Menu) {
        Menu->Show();
    }
}
