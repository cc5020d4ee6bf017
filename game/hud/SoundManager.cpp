/*
 * Swaps the ambient track for the chase track and back by fading their volumes, and plays short
 * cues besides. Cues take one of two routes: PlayOn replaces the clip a source holds, while
 * PlayOnceOn lays a clip over it and leaves the held clip alone. The chase pair shares the
 * _isAggro flag, and its fades go through FadeVolume, so a source has one fade at a time. Pain,
 * item, breath and chase sounds use whatever clip their own source already holds.
 */
#include "game/hud/SoundManager.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include "engine/time/Tweens.h"

using engine::AudioSource;
using engine::Tweens;

void SoundManager::Describe(engine::Fields<SoundManager>& f) {
    f.Add("_singleAudioSource", &SoundManager::_singleAudioSource)
        .Add("_painAudioSource", &SoundManager::_painAudioSource)
        .Add("_chaseAudioSource", &SoundManager::_chaseAudioSource)
        .Add("_ambientAudioSource", &SoundManager::_ambientAudioSource)
        .Add("_itemAudioSource", &SoundManager::_itemAudioSource)
        .Add("_thunderAudioSource", &SoundManager::_thunderAudioSource)
        .Add("_breathAudioSource", &SoundManager::_breathAudioSource)
        .Add("_breathHideAudioSource", &SoundManager::_breathHideAudioSource)
        .Add("_chaseVolume", &SoundManager::_chaseVolume)
        .Add("_ambientVolume", &SoundManager::_ambientVolume)
        .Add("_questVolume", &SoundManager::_questVolume)
        .Add("_aggroSound", &SoundManager::_aggroSound)
        .Add("_questSound", &SoundManager::_questSound)
        .Add("_cupboardHideSound", &SoundManager::_cupboardHideSound)
        .Add("_bedHideSound", &SoundManager::_bedHideSound)
        .Add("_thunderSound", &SoundManager::_thunderSound)
        .Add("_growlSound", &SoundManager::_growlSound)
        .Add("_insectsSound", &SoundManager::_insectsSound);
}

void SoundManager::PlayOn(AudioSource* source, float volume,
                          const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!source) {
        return;
    }
    // The volume stays on the source afterwards, so callers that share a source each pass their
    // own. With the default values the quest cue leaves _singleAudioSource at 0.2, and the insects
    // cue has to bring it back to 1.
    source->SetVolume(volume);
    source->SetClip(clip);
    source->Play();
}

void SoundManager::PlayOnceOn(AudioSource* source, float volume,
                              const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!source) {
        return;
    }
    source->SetVolume(volume);
    if (clip) {
        source->PlayOneShot(clip);
    }
}

// Hands back the new tween so that a caller can hang a Stop on its end. The fade starts at the
// volume the source has at that moment, so an ambient track caught halfway down rises from there
// without a jump.
engine::Tween SoundManager::FadeVolume(AudioSource* source, float volume, float duration) {
    // A stale fade would go on and stop the source under the new one (quick chase <-> patrol).
    Tweens::Kill(source);
    return Tweens::DOVolume(source, volume, duration);
}

void SoundManager::PlayChaseSound() {
    // Repeated calls during a chase must do nothing: they would restart the aggro cue and drop the
    // chase track to silence again.
    if (_isAggro) {
        return;
    }
    if (AudioSource* ambient = _ambientAudioSource.get()) {
        // The callback runs a second later, so it holds a Ref to the source and skips the Stop if
        // the source has been destroyed by then.
        engine::Ref<AudioSource> ref(ambient);
        FadeVolume(ambient, 0.f, 1.f).OnComplete([ref] {
            if (ref) {
                ref->Stop();
            }
        });
    }
    PlayOn(_singleAudioSource.get(), 1.f, _aggroSound);
    if (AudioSource* chase = _chaseAudioSource.get()) {
        // Silence comes before Play so that the track does not start with a burst at its old
        // volume; it then climbs to _chaseVolume in 1.5 s while the ambient track takes 1 s to
        // sink.
        chase->SetVolume(0.f);
        chase->Play();
        FadeVolume(chase, _chaseVolume, 1.5f);
    }
    _isAggro = true;
}

void SoundManager::StopChaseSound() {
    if (AudioSource* chase = _chaseAudioSource.get()) {
        engine::Ref<AudioSource> ref(chase);
        FadeVolume(chase, 0.f, 3.f).OnComplete([ref] {
            if (ref) {
                ref->Stop();
            }
        });
    }
    if (AudioSource* ambient = _ambientAudioSource.get()) {
        // Play is needed because the fade in PlayChaseSound stops the ambient source once it
        // reaches zero. If the chase ended within that second, FadeVolume ends the old fade before
        // its Stop can cut the returning track.
        ambient->Play();
        FadeVolume(ambient, _ambientVolume, 2.f);
    }
    // Cleared at once, although the chase track fades for 3 s more. A chase that begins in that
    // time is accepted, and its own fade replaces the one that would have stopped the track.
    _isAggro = false;
}

void SoundManager::PlayQuestSound() {
    PlayOn(_singleAudioSource.get(), _questVolume, _questSound);
}
void SoundManager::PlayInsectsSound() {
    PlayOn(_singleAudioSource.get(), 1.f, _insectsSound);
}

void SoundManager::PlayPain() {
    if (_painAudioSource) {
        _painAudioSource->Play();
    }
}

void SoundManager::PlayItemSound() {
    if (_itemAudioSource) {
        _itemAudioSource->Play();
    }
}

void SoundManager::PlayThunderSound() {
    PlayOnceOn(_thunderAudioSource.get(), 0.67f, _thunderSound);
}

void SoundManager::PlayGrowlSound() {
    AudioSource* thunder = _thunderAudioSource.get();
    // The growl shares the thunder's source and gives way to it. Without this test a growl would
    // pull the source from 0.67 down to 0.23 in the middle of a thunderclap.
    if (!thunder || thunder->isPlaying()) {
        return;
    }
    PlayOnceOn(thunder, 0.23f, _growlSound);
}

void SoundManager::PlayCupboardHide() {
    PlayOnceOn(_singleAudioSource.get(), 0.8f, _cupboardHideSound);
}
void SoundManager::PlayBedHide() {
    PlayOnceOn(_singleAudioSource.get(), 0.8f, _bedHideSound);
}

void SoundManager::PlayOrStop(AudioSource* source, bool play) {
    if (!source) {
        return;
    }
    if (play) {
        source->Play();
    } else {
        source->Stop();
    }
}

void SoundManager::PlayBreathSound(bool value) {
    PlayOrStop(_breathAudioSource.get(), value);
    // The caption is reported only when breathing starts and there is a source for it, and it
    // carries that source's current volume.
    if (value && _breathAudioSource) {
        CaptionFeed::Instance().Report(CaptionCategory::Player, Terms::CaptionBreath, transform().position(),
                                       _breathAudioSource->volume(), false);
    }
}
void SoundManager::PlayHideSound(bool value) {
    PlayOrStop(_breathHideAudioSource.get(), value);
}
