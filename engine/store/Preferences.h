#pragma once
// The world's preference store and its encrypting wrapper. The store lives in the world's
// data directory; it is saved when asked, after every scene load and when the world ends
// (or on Quit).

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/store/EncryptedPrefs.h"
#include "engine/store/PreferenceStore.h"

namespace engine {

class World;

class Preferences : public WorldSystem {
  public:
    explicit Preferences(World& world);
    ~Preferences() override;

    PreferenceStore& store() { return *_store; }
    /// The wrapper, with its key loaded (or made) on first use; null when no key can be had
    /// (the reason is logged once).
    EncryptedPrefs* encrypted();

    bool Save() { return _store->Save(); }
    /// Saves now: the app calls it when it closes.
    void Quit() { Save(); }

  private:
    std::filesystem::path _dir;
    std::unique_ptr<PreferenceStore> _store;
    std::unique_ptr<EncryptedPrefs> _encrypted;
    bool _keyFailed = false;
};

}  // namespace engine
