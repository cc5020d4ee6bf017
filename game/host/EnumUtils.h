#pragma once
// Enumeration helpers over the names a type declares through engine::EnumNames<T>.

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "engine/serial/Fields.h"

namespace Assets::Scripts::Library {

template <class T>
struct EnumUtils {
    /// Every value in declaration order.
    static std::vector<T> GetValues() {
        std::vector<T> values;
        for (size_t i = 0; i < engine::EnumNames<T>::names.size(); ++i) {
            values.push_back(static_cast<T>(i));
        }
        return values;
    }

    /// The value whose name matches, ignoring letter case; false when none does.
    static bool ParseEnum(std::string_view value, T& out) {
        const auto& names = engine::EnumNames<T>::names;
        for (size_t i = 0; i < names.size(); ++i) {
            if (EqualsIgnoreCase(names[i], value)) {
                out = static_cast<T>(i);
                return true;
            }
        }
        return false;
    }

    /// The value whose name matches, ignoring case; the first value when none does.
    static T ParseEnum(std::string_view value) {
        T out = static_cast<T>(0);
        ParseEnum(value, out);
        return out;
    }

    static int Count() { return static_cast<int>(engine::EnumNames<T>::names.size()); }

    static std::string_view Name(T value) {
        const auto& names = engine::EnumNames<T>::names;
        auto i = static_cast<size_t>(value);
        return i < names.size() ? names[i] : std::string_view{};
    }

  private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
};

}  // namespace Assets::Scripts::Library
