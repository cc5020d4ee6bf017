#pragma once
// Keeps a running level's snapshot on disk so a game killed in the background comes back:
// written (atomically) whenever the game pauses, goes to the background or loses focus;
// removed when the level is finished or the player dies; offered by the menu as "Continue",
// which loads the level, puts the snapshot back and leaves the game paused. A snapshot that
// is damaged or from another version is moved aside with one warning.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/level/ResumeSnapshot.h"

namespace engine {
class World;
enum class PauseReason;
}  // namespace engine
class LevelController;

class ResumeKeeper final : public engine::WorldSystem {
  public:
    static constexpr const char* FileName = "resume.json";

    explicit ResumeKeeper(engine::World& world);
    ~ResumeKeeper() override;
    ResumeKeeper(const ResumeKeeper&) = delete;
    ResumeKeeper& operator=(const ResumeKeeper&) = delete;

    /// Reads the snapshot for the menu; true when there is one to continue (and the switch is
    /// on). A bad file is moved aside here, once.
    bool Offer();
    /// The menu's Continue: loads the snapshot's level behind the loading panel; it is put
    /// back once the level is up. False when nothing was offered or the loader is busy.
    bool Continue();
    /// Presses Continue as soon as the menu is up (a command-line start).
    void ContinueFromMenu() { _autoContinue = true; }

    /// Writes the running level's snapshot now; false when no level runs or it cannot be written.
    bool Write();
    /// Removes the snapshot (the level ended).
    void Remove();
    std::filesystem::path file() const;
    /// The snapshot offered last, if any.
    const std::optional<ResumeSnapshot>& offered() const { return _offered; }

    void OnPhase(engine::FramePhase phase) override;

  private:
    void OnPauseRequest(engine::PauseReason reason);
    void Attach(LevelController& level);
    bool LevelIsUp() const;
    void PutBack();

    engine::World& _world;
    int _pauseHandle = 0;
    engine::Ref<LevelController> _level;
    std::shared_ptr<std::vector<SnapshotObject>> _completed;
    std::optional<ResumeSnapshot> _offered;
    std::optional<ResumeSnapshot> _pending;  // to put back into the level being loaded
    int _waitFrames = 0;
    std::int64_t _lastWriteFrame = -1;
    bool _pausedLastFrame = false;
    bool _ended = false;
    bool _autoContinue = false;
};
