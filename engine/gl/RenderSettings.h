#pragma once

#include "engine/math/Color.h"

namespace engine::gl {

/// How the world is lit and fogged; the app may change these between frames.
struct RenderSettings {
    Color ambient{0.05f, 0.05f, 0.06f, 1};  ///< added to every lit surface (a dark house)
    /// Exponential-squared fog towards the camera's background colour: 1/e of a surface's own
    /// colour is left at 1/fogDensity world units.
    float fogDensity = 0.06f;
    int maxLights = 8;       ///< per object, at most 8: the nearest of the lights that reach it
    float specular = 0.15f;  ///< Blinn-Phong highlight strength (white)
    float shininess = 32.0f;
    /// How much each lit pixel costs. Cheap leaves the highlight out, fogs per vertex and scales
    /// a reduced world up by the nearest pixel: a software rasteriser pays for every
    /// instruction on every pixel, a GPU hardly notices.
    enum class Shading {
        Auto,  ///< Cheap on a software rasteriser, Full on a GPU
        Full,
        Cheap,
    };
    Shading shading = Shading::Auto;
    /// Draw a scene's room shells from its bake (content/lightmaps) when it has one: lamp light
    /// and shadows from the lightmap instead of per pixel. Off only to measure or compare it.
    bool bakedLighting = true;
    /// While nothing moves (no world to draw, as in the menu, or game time stopped, as in a
    /// pause) a frame whose HUD quads are all those of the frame before is copied from it
    /// instead of drawn again; a stopped world is drawn once. Off only to measure it.
    bool reuseStillFrames = true;
    /// The world draws at this fraction of the output resolution (0.1 to 1) and is scaled up;
    /// the HUD always draws at full resolution.
    float renderScale = 1.0f;
    /// Lay down depth first so the lit shader runs once per visible pixel; off only to measure it
    /// (with rooms culling, the shipped house still draws 1.8 times over its pixels without it).
    bool depthPrePass = true;
    /// Skip objects and lights outside the view; off only to measure it.
    bool frustumCulling = true;
    /// Draw a room's objects and lights only while it is seen through open portals from the
    /// camera's room; off only to measure it. Needs frustumCulling.
    bool roomCulling = true;
    /// Which lights an object in a room takes (objects in no room take every light that
    /// reaches them, lights in no room light everything). Walls and floors cast no shadows, so
    /// without rooms a lamp shines through them into the rooms around, above and below.
    enum class RoomLights {
        Own,       ///< its room's only: the cheapest, and no light comes through a wall or floor
        NextDoor,  ///< also those of the rooms one portal away, through the wall (~40 % dearer)
        Every,     ///< every light that reaches it, through any wall or floor
    };
    RoomLights roomLights = RoomLights::Own;
};

}  // namespace engine::gl
