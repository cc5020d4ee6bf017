#pragma once
// Registers the audio components and the loader of audio clips (recipes and WAV files).

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
