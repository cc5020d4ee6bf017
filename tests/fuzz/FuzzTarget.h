#pragma once
// What every fuzz target defines. Under libFuzzer (the fuzz preset) libFuzzer drives them;
// elsewhere ReplayMain.cpp feeds them their corpus and regression inputs, so every build
// checks that no input that once failed fails again.

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A property the input broke: abort, so the fuzzer keeps the input and the replay fails.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
