#include <gtest/gtest.h>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <unistd.h>

// Emscripten answers 42 in every process, and the tests name their scratch folders after the
// pid while ctest runs them side by side under Node: the real one keeps them apart.
extern "C" pid_t getpid() {
    return EM_ASM_INT({ return process.pid; });
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::log::Init(engine::log::Level::Warn);
    return RUN_ALL_TESTS();
}
