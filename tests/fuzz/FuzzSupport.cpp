#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace fuzz {

void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz

// Targets that need no set-up leave this one in place.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}
