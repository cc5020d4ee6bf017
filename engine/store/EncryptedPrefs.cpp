/*
 * Keeps integers in the preference store as sealed text under hashed names. The constructor
 * derives two subkeys from the given key, one for the name hash and one for the box. A write seals
 * the value together with the name hash and hands the text to the store; a read finds the text,
 * opens it and checks the hash inside against the key asked for. SetInt and GetInt take the hashed
 * name from a map that also remembers the text and value last opened by GetInt.
 */
#include "engine/store/EncryptedPrefs.h"

#include <sodium.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace engine {

namespace {

// Separate subkeys for naming and sealing: one key never serves two primitives.
constexpr char KdfContext[crypto_kdf_CONTEXTBYTES + 1] = "SHprefs1";
constexpr std::uint64_t NameSubkey = 1, BoxSubkey = 2;
// Sealed text: "1:" then base64 of nonce + box of (value, little endian, then the name hash).
constexpr std::string_view Tag = "1:";
// Four value bytes and the 32 byte name hash; with the 24 byte nonce and 16 byte authenticator a
// sealed buffer has 76 bytes, or 104 characters of base64.
constexpr size_t PlainSize = 4 + 32;
constexpr int Base64Variant = sodium_base64_VARIANT_ORIGINAL;

}  // namespace

EncryptedPrefs::EncryptedPrefs(PreferenceStore& store, const PrefsKey& key) : _store(store) {
    static_assert(PrefsKey::Size == crypto_kdf_KEYBYTES);
    if (sodium_init() < 0) {
        log::Error("preferences: libsodium could not start");
    }
    // Derivation is repeatable: the same key, context and subkey number give the same subkey in
    // every run. Changing the context or a number would leave stored entries unfound or
    // unopenable.
    crypto_kdf_derive_from_key(_nameKey.data(), _nameKey.size(), NameSubkey, KdfContext, key.data());
    crypto_kdf_derive_from_key(_boxKey.data(), _boxKey.size(), BoxSubkey, KdfContext, key.data());
}

EncryptedPrefs::~EncryptedPrefs() {
    sodium_memzero(_nameKey.data(), _nameKey.size());
    sodium_memzero(_boxKey.data(), _boxKey.size());
}

// Keyed BLAKE2b with no random part, so a key gives the same hash each time. It serves both as the
// entry's name and as the mark inside the sealed value.
std::array<unsigned char, EncryptedPrefs::HashSize> EncryptedPrefs::NameHash(std::string_view key) const {
    std::array<unsigned char, HashSize> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(key.data()),
                       key.size(), _nameKey.data(), _nameKey.size());
    return hash;
}

std::string EncryptedPrefs::StoredName(std::string_view key) const {
    const auto hash = NameHash(key);
    // sodium_bin2hex also writes a terminating zero, hence 65 characters here and the pop_back
    // below.
    std::string hex(2 * HashSize + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.pop_back();
    return hex;
}

void EncryptedPrefs::SetInt(std::string_view key, int value) {
    // Unchanged values keep their sealed text: a fresh nonce alone would mark the store dirty.
    const std::string& name = CachedName(key);
    int old = 0;
    // A value that fails to open, or one that is not a string, falls through to a fresh write, so
    // setting a damaged entry replaces it.
    if (_store.HasKey(name) && !Open(key, name, old) && old == value) {
        return;
    }
    const auto hash = NameHash(key);
    std::array<unsigned char, PlainSize> plain{};
    const auto u = static_cast<std::uint32_t>(value);
    // The byte order is fixed whatever the machine: 258 becomes 2, 1, 0, 0 and -1 becomes four
    // bytes of 255.
    for (int i = 0; i < 4; ++i) {
        plain[static_cast<size_t>(i)] = static_cast<unsigned char>(u >> (8 * i));
    }
    std::copy(hash.begin(), hash.end(), plain.begin() + 4);

    std::array<unsigned char, crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + PlainSize> sealed{};
    // The nonce goes in front of the box, where Open reads it back. It must be new for each write,
    // as secretbox must not see one nonce twice under the same key.
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(),
                          sealed.data(), _boxKey.data());
    sodium_memzero(plain.data(), plain.size());

    std::string text(sodium_base64_encoded_len(sealed.size(), Base64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), Base64Variant);
    text.pop_back();  // the terminating zero
    _store.SetString(name, std::string(Tag) + text);
    // The entry opens again, so a later failure gets its own warning.
    _warned.erase(std::string(key));
}

// Tests run in order: tag, base64 and exact length, the box's authenticator, then the name hash.
// `out` is written only when all of them pass.
const char* EncryptedPrefs::Open(std::string_view key, const std::string& name, int& out) const {
    const std::string* text = _store.FindString(name);
    if (!text || !std::string_view(*text).starts_with(Tag)) {
        return "not a sealed value";
    }
    const std::string_view b64 = std::string_view(*text).substr(Tag.size());
    if (b64.empty()) {
        return "damaged";  // and the decoder must not see an empty buffer
    }

    // Base64 never decodes to more bytes than it has characters, so this is room enough.
    std::vector<unsigned char> sealed(b64.size());
    size_t len = 0;
    if (sodium_base642bin(sealed.data(), sealed.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                          Base64Variant) != 0 ||
        len != crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + PlainSize) {
        return "damaged";
    }
    std::array<unsigned char, PlainSize> plain{};
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + crypto_secretbox_NONCEBYTES,
                                   len - crypto_secretbox_NONCEBYTES, sealed.data(), _boxKey.data()) != 0) {
        return "changed, or sealed with another key";
    }
    const auto hash = NameHash(key);
    if (sodium_memcmp(plain.data() + 4, hash.data(), hash.size()) != 0) {
        return "belongs to another key";
    }
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(plain[static_cast<size_t>(i)]) << (8 * i);
    }
    sodium_memzero(plain.data(), plain.size());
    out = static_cast<int>(u);
    return nullptr;
}

// The returned reference survives the adding of other keys: a rehash does not move the elements of
// an unordered_map, and nothing here erases from `_opened`.
const std::string& EncryptedPrefs::CachedName(std::string_view key) {
    auto it = _opened.find(key);
    if (it == _opened.end()) {
        it = _opened.emplace(std::string(key), Opened{StoredName(key), {}, 0}).first;
    }
    return it->second.name;
}

int EncryptedPrefs::GetInt(std::string_view key, int defaultValue) {
    const std::string& name = CachedName(key);
    const std::string* sealed = _store.FindString(name);
    // A key that holds a number goes on to Open and is reported there, instead of passing for a
    // missing one.
    if (!sealed && !_store.HasKey(name)) {
        return defaultValue;
    }
    // Opening costs microseconds; the text last opened is remembered, so reading an unchanged
    // value (every frame, say) is a string compare and allocates nothing.
    Opened& opened = _opened.find(key)->second;
    // SetInt and DeleteKey need not reset this memory: it counts only while the store holds the
    // very same text, and each new write has a new nonce.
    if (sealed && !opened.sealed.empty() && *sealed == opened.sealed) {
        return opened.value;
    }
    int value = 0;
    if (const char* why = Open(key, name, value)) {
        if (_warned.insert(std::string(key)).second) {
            log::Warn("preferences: the stored value of \"{}\" does not open ({}); reading {}", key, why,
                      defaultValue);
        }
        return defaultValue;
    }
    // `sealed` cannot be null here, since Open succeeds only after finding the same string.
    opened.sealed = *sealed;
    opened.value = value;
    return value;
}

// Tells only that an entry exists: one that does not open still counts, though GetInt gives the
// default for it.
bool EncryptedPrefs::HasKey(std::string_view key) const {
    return _store.HasKey(StoredName(key));
}

// Judges by shape alone, 64 lowercase hex digits and the tag, so it needs no cipher key and also
// counts values that would not open.
int EncryptedPrefs::CountSealed(const PreferenceStore& store) {
    int count = 0;
    store.ForEachKey([&](const std::string& name) {
        const std::string* text = store.FindString(name);
        const bool hexName =
            name.size() == 2 * HashSize && name.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (hexName && text && std::string_view(*text).starts_with(Tag)) {
            ++count;
        }
    });
    return count;
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    _store.DeleteKey(StoredName(key));
}

}  // namespace engine
