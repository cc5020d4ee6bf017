/*
 * Starts the particle seed from the world's seed, XORed with a constant so the two differ.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/World.h"

namespace engine {

RenderScene::RenderScene(World& world) : _seed(world.options().seed ^ 0x5DEECE66Dull) {}

}  // namespace engine
