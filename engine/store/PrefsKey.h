#pragma once
// The cipher key of the encrypting wrapper: 32 bytes from the setting STILLHOUSE_PREFS_KEY
// (64 hex digits), else from prefs.key in the data directory, made (owner-only) on first use.
// No key lives in the source.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefsKey {
  public:
    static constexpr size_t Size = 32;

    PrefsKey(const PrefsKey& other) = default;
    PrefsKey& operator=(const PrefsKey& other) = default;
    ~PrefsKey();

    /// The setting, else the key file of `dataDir` (created when missing; `made`, when given,
    /// tells whether this call created it); nullopt with `error` set when neither gives a key.
    /// A malformed setting is reported in `warning` and the key file is used. Anything but a
    /// regular file under the key file's name is an error and is left as it is.
    static std::optional<PrefsKey> Load(const std::filesystem::path& dataDir, std::string& error,
                                        std::string& warning, bool* made = nullptr);
    /// Where Load keeps the key of `dataDir`.
    static std::filesystem::path File(const std::filesystem::path& dataDir) { return dataDir / "prefs.key"; }
    /// 64 hex digits (surrounding white space ignored); nullopt otherwise.
    static std::optional<PrefsKey> FromHex(std::string_view hex);
    static PrefsKey Random();

    std::string ToHex() const;
    const unsigned char* data() const { return _bytes.data(); }

  private:
    PrefsKey() = default;
    std::array<unsigned char, Size> _bytes{};
};

}  // namespace engine
