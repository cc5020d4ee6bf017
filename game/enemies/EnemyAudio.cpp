/*
 * Plays the monster's sounds through four audio sources and reports a caption whenever one starts.
 * The public methods all end in PlayOrStop, and the laugh and chainsaw first load their own clip
 * and volume into the source they share.
 */
#include "game/enemies/EnemyAudio.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"

namespace {
constexpr float kLaughtVolume = 0.5f;
constexpr float kChainsawVolume = 0.9f;
}  // namespace

void EnemyAudio::Describe(engine::Fields<EnemyAudio>& f) {
    f.Add("_breath", &EnemyAudio::_breath)
        .Add("_growl", &EnemyAudio::_growl)
        .Add("_laught", &EnemyAudio::_laught)
        .Add("_hit", &EnemyAudio::_hit)
        .Add("_laughtClip", &EnemyAudio::_laughtClip)
        .Add("_chainsawClip", &EnemyAudio::_chainsawClip);
}

void EnemyAudio::Awake() {
    // Nothing ever stops the monster's voice, so a looping source would sound for good.
    for (auto* source : {&_breath, &_growl, &_laught, &_hit}) {
        if (engine::AudioSource* s = source->get(); s && s->loop()) {
            engine::log::Warn("Monster voice '{}' on '{}' must not loop; it plays once", s->name(), name());
            s->SetLoop(false);
        }
    }
}

// A null source is skipped without a caption, so captions appear only for sounds that were told to
// play. Stopping reports nothing.
void EnemyAudio::PlayOrStop(engine::AudioSource* source, bool value) {
    if (!source) {
        return;
    }
    if (value) {
        source->Play();
        CaptionFeed::Instance().Report(CaptionCategory::Monster, Terms::CaptionMonsterVoice, *source);
    } else {
        source->Stop();
    }
}

void EnemyAudio::PlayBreath(bool value) {
    PlayOrStop(_breath.get(), value);
}

void EnemyAudio::PlayGrowl(bool value) {
    PlayOrStop(_growl.get(), value);
}

void EnemyAudio::PlayLaught(bool value) {
    if (engine::AudioSource* s = _laught.get()) {
        // Clip and volume are set on every call, since the chainsaw may have left its own on this
        // source. With false this also stops a chainsaw that is sounding.
        s->SetClip(_laughtClip);
        s->SetVolume(kLaughtVolume);
        PlayOrStop(s, value);
    }
}

void EnemyAudio::PlayChainsaw(bool value) {
    if (engine::AudioSource* s = _laught.get()) {
        s->SetClip(_chainsawClip);
        // Raises the volume from the laugh's 0.5 to 0.9; PlayLaught lowers it again on its next
        // call.
        s->SetVolume(kChainsawVolume);
        PlayOrStop(s, value);
    }
}

void EnemyAudio::PlayHit(bool value) {
    PlayOrStop(_hit.get(), value);
}
