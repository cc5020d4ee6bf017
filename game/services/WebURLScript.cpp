/*
 * Each handler asks LinkSettings::Of for the settings at the moment of the press and hands one
 * address to the world's LinkOpener. Of falls back to defaults, so the result needs no null check.
 */
#include "game/services/WebURLScript.h"

#include "engine/core/World.h"
#include "engine/platform/LinkOpener.h"
#include "game/services/LinkSettings.h"

void WebURLScript::YouTube1() {
    world().Get<engine::LinkOpener>().Open(LinkSettings::Of(world())->firstVideoUrl);
}

void WebURLScript::YouTube2() {
    world().Get<engine::LinkOpener>().Open(LinkSettings::Of(world())->secondVideoUrl);
}

void WebURLScript::YouTube3() {
    world().Get<engine::LinkOpener>().Open(LinkSettings::Of(world())->channelByNameUrl);
}

void WebURLScript::YouTube4() {
    world().Get<engine::LinkOpener>().Open(LinkSettings::Of(world())->channelByIdUrl);
}
