// Component types and the clip loader of the audio service.

#include "engine/audio/AudioRegistration.h"

#include <filesystem>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/FileRead.h"
#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

namespace {

// Picks the decoder by the extension of `file`, compared exactly, so ".WAV" in capitals ends at
// the last error. The clip's name comes from `path` instead: "audio/step.wav" gives "step". A null
// return means no clip was made.
std::shared_ptr<const AudioClip> LoadClip(const AssetSource& s, LoadContext& ctx) {
    const std::filesystem::path path(s.file);
    const std::string name = std::filesystem::path(s.path).stem().string();
    const std::string ext = path.extension().string();
    if (ext == ".json") {
        nlohmann::json doc;
        if (!AssetRegistry::ReadJsonFile(s.file, doc, ctx)) {
            return nullptr;
        }
        SynthRecipe recipe;
        std::string error;
        if (!SynthRecipe::FromJson(doc, recipe, error)) {
            ctx.Error(s.file + ": " + error);
            return nullptr;
        }
        return Synthesize(recipe, name);
    }
    if (ext == ".wav") {
        std::string text, error;
        if (!ReadRegularFile(s.file, FileCaps::Sound, text, error)) {
            ctx.Error("cannot open " + s.file + ": " + error);
            return nullptr;
        }
        // Turns the text's chars into unsigned bytes one for one, as FromWav's parameter needs: a
        // char of -1 becomes 255.
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        auto clip = AudioClip::FromWav(name, bytes, error);
        // FromWav has filled `error` when the clip is null, and the null itself is passed on by
        // the return below.
        if (!clip) {
            ctx.Error(s.file + ": " + error);
        }
        return clip;
    }
    ctx.Error("an audio clip is a recipe (.json) or a WAV file (.wav): " + s.path);
    return nullptr;
}

}  // namespace

// The component types go into the registry given, while the loader goes into the shared
// AssetRegistry instance.
void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
    AssetRegistry::Instance().RegisterLoader<AudioClip>(LoadClip);
}

}  // namespace engine
