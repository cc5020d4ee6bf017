#pragma once
// The voices of a sound output, as the backends hand them out. A voice number carries its
// slot and the slot's generation: once a voice is released its number names nothing, even
// after the slot is reused, so a stale number can never reach the new owner's sound.

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class VoiceTable {
  public:
    static constexpr int kIndexBits = 16;
    static constexpr int kMaxVoices = 1 << kIndexBits;

    /// A fresh voice (its value default made) and its number, or -1 when the table is full.
    /// The lowest free slot is reused first.
    int Create() {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i].used) {
                _slots[i].used = true;
                _slots[i].value = T{};
                return Number(i);
            }
        }
        if (_slots.size() >= static_cast<size_t>(kMaxVoices)) {
            return -1;
        }
        _slots.emplace_back();
        _slots.back().used = true;
        return Number(static_cast<std::uint32_t>(_slots.size() - 1));
    }

    /// Frees the voice; its number, and every copy of it, names nothing from now on.
    /// Stale and unknown numbers are ignored.
    void Release(int voice) {
        if (Slot* s = SlotOf(voice)) {
            s->used = false;
            s->value = T{};
            s->generation = (s->generation + 1) & kGenerationMask;
        }
    }

    /// The voice's value, or null for -1, a released voice or a number never handed out.
    T* Find(int voice) {
        Slot* s = SlotOf(voice);
        return s ? &s->value : nullptr;
    }
    const T* Find(int voice) const { return const_cast<VoiceTable*>(this)->Find(voice); }

    /// Every live voice: f(number, value).
    template <class F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].used) {
                f(Number(i), _slots[i].value);
            }
        }
    }

    /// The slot a number points at (whether or not it is still live).
    static int SlotIndex(int voice) { return voice < 0 ? -1 : voice & (kMaxVoices - 1); }

    void Reserve(size_t n) { _slots.reserve(n); }

  private:
    static constexpr std::uint32_t kGenerationMask = (1u << (31 - kIndexBits)) - 1;

    struct Slot {
        T value{};
        std::uint32_t generation = 0;
        bool used = false;
    };

    int Number(std::uint32_t index) const {
        return static_cast<int>((_slots[index].generation << kIndexBits) | index);
    }

    Slot* SlotOf(int voice) {
        if (voice < 0) {
            return nullptr;
        }
        const auto index = static_cast<std::uint32_t>(voice) & (kMaxVoices - 1);
        const auto generation = static_cast<std::uint32_t>(voice) >> kIndexBits;
        if (index >= _slots.size()) {
            return nullptr;
        }
        Slot& s = _slots[index];
        return s.used && s.generation == generation ? &s : nullptr;
    }

    std::vector<Slot> _slots;
};

}  // namespace engine
