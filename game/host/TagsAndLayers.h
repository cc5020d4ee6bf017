#pragma once
// Scene tags and physics layers the game refers to by name.

struct TagsAndLayers {
    static constexpr const char* EnemyTag = "Enemy";
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* RoomTag = "Room";
    static constexpr const char* FloorTag = "Floor";
    static constexpr const char* CameraMainTag = "MainCamera";
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* InteractionLayer = "Interaction";
    static constexpr const char* WallLayer = "Wall";
    static constexpr const char* DefaultLayer = "Default";
    static constexpr const char* RoomLayer = "Room";
    static constexpr const char* SliderLayer = "Slider";
    static constexpr const char* GhostLayer = "Ghost";
    /// Marks shadow zones.
    static constexpr const char* SavePlaceTag = "SavePlace";
    /// The navigation flag a blocked, shut door marks its doorway with; the monster keeps out.
    static constexpr int BlockedDoorNavFlag = 1;
};
