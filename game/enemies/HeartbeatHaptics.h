#pragma once
// The heartbeat felt as well as heard: one pulse per beat on a device that can vibrate,
// stronger as the monster comes closer. Nothing when the player turned it off.

namespace engine {
class World;
}

/// `closeness` 0..1 (1 = the monster at the closest distance), `beatPeriod` in seconds.
void FeelHeartbeat(engine::World& world, float closeness, float beatPeriod);
