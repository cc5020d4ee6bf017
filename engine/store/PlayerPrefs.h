#pragma once
// Game-facing access to the preference store of the world running the frame.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
  public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes to disk now; false (with a warning) when it cannot.
    static bool Save();
    /// See PreferenceStore::KeepBetter.
    static void KeepBetter(std::string_view prefix,
                           std::function<bool(const std::string&, const std::string&)> better);
};

}  // namespace engine
