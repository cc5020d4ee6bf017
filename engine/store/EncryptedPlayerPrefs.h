#pragma once
// Game-facing access to the encrypting wrapper of the world running the frame. Without a
// cipher key (logged once) reads give the default and writes are dropped.

#include <string_view>

namespace engine {

class EncryptedPlayerPrefs {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
};

}  // namespace engine
