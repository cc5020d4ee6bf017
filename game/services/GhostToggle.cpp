/*
 * Keeps a UI toggle on the same object and the stored ghost mode in step: Start loads the value
 * before it listens, and OnDestroy stops listening.
 */
#include "game/services/GhostToggle.h"

#include "game/level/PlayerData.h"

void GhostToggle::Start() {
    _toggle = gameObject().GetComponent<engine::Toggle>();
    if (!_toggle) {
        return;
    }
    // Showing the stored mode is not a change.
    _toggle->SetIsOnWithoutNotify(PlayerData::IsGhostMode());
    _listener = _toggle->onValueChanged.AddListener([](bool on) { PlayerData::SetGhostMode(on); });
}

void GhostToggle::OnDestroy() {
    // _listener is still 0 when Start found no toggle.
    if (_toggle && _listener != 0) {
        _toggle->onValueChanged.RemoveListener(_listener);
    }
}
