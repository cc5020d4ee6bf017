#pragma once
// The monster's tuning: senses, speeds and timings. A shared, read-only data asset under
// content/assets/ ("assets/monster/Default.json"); nothing writes it at run time.

#include <string>

#include "engine/serial/FieldsFwd.h"

class EnemyData {
  public:
    static void Describe(engine::Fields<EnemyData>& f);
    /// Loads the asset kind; a missing or negative value is noted in `_problem`, not an error,
    /// so the level still loads and only the monsters using the asset stay inert.
    static void RegisterAsset();

    std::string Name;
    float VisionConus = 0.2f;         ///< cosine of the vision cone's half-angle
    float VisionDistanse = 5;         ///< metres of walking path within which the player can be seen
    float HearingSensitivity = 0.5f;  ///< heard when walking distance < this × noise power
    float RunSpeed = 3.5f;            ///< metres per second
    float FastWalkSpeed = 1;          ///< metres per second
    float WalkSpeed = 2;              ///< metres per second
    float LimpSpeed = 1;              ///< metres per second
    float AttackDistance = 1;         ///< metres of remaining path below which the monster strikes
    float ChaseDistance = 7;          ///< metres; first level only: the chase goes on below this
    float IdleDuration = 3;           ///< seconds of a pause; a rage lasts this + 1 s
    float FindPlayerRadius = 5;       ///< metres; kept for the level design, read by nothing

    /// Empty for a usable asset; otherwise what is wrong with it, for the monster's log line.
    const std::string& problem() const { return _problem; }

    std::string _problem;
};
