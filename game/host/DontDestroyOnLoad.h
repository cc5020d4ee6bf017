/*
 * Hands its own game object to the world on Awake, so attaching the component is all it takes.
 */
#pragma once
// Keeps its object across scene loads.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

class DontDestroyOnLoad : public engine::Component {
  public:
    static constexpr const char* TypeName = "DontDestroyOnLoad";
    void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};
