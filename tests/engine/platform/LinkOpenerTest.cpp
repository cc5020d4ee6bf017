/*
 * Checks which addresses the link opener hands on and exactly what it hands over. Outside the
 * browser build, the fixture swaps the opener program for a script that leaves its arguments in a
 * file, so a test opens an address, waits for the child process and compares that file with the
 * address. In an Emscripten build a fake window.open plays that part. Refusals and failed starts
 * are judged by a false return together with a captured log message.
 */
#include "engine/platform/LinkOpener.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const std::string Recorder = std::string(STILLHOUSE_FIXTURES_DIR) + "/platform/record-argv.sh";

// Splits the record at NUL bytes, so an argument may hold spaces or newlines and still count as
// one: "a b\0c\0" reads as {"a b", "c"}. A missing file gives an empty list.
std::vector<std::string> ReadArgs(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

// Members are built in declaration order: world and record take their paths from dir, and opener
// is a reference into world, so dir must stay ahead of both and world ahead of opener.
struct LinkOpenerTest : ::testing::Test {
    test::TempDir dir;
    engine::World world{engine::WorldOptions{1, "", dir.path().string()}};
    engine::LinkOpener& opener = world.Get<engine::LinkOpener>();
    fs::path record = dir.path() / "argv";
    void SetUp() override { opener.SetOpenerCommand({Recorder, record.string()}); }
};

#ifndef __EMSCRIPTEN__
// The page opens links itself (below); these start an opener program.
TEST_F(LinkOpenerTest, PassesEachAddressAsOneUntouchedArgument) {
    const fs::path marker = dir.path() / "pwned";
    // Shell metacharacters must reach the opener as text: nothing may run them.
    const std::vector<std::string> urls = {
        "https://example.com/watch?v=abc&list=1",
        "http://example.com/a;touch " + marker.string(),
        "https://example.com/$(touch " + marker.string() + ")",
        "https://example.com/`touch " + marker.string() + "`|x>y",
        "HTTPS://Example.COM/Path#frag",
        "https://пример.рф/страница",
    };
    for (const auto& raw : urls) {
        // Spaces are refused, so the shell tricks use ${IFS} instead.
        std::string url = raw;
        for (size_t p; (p = url.find(' ')) != std::string::npos;) url.replace(p, 1, "${IFS}");
        SCOPED_TRACE(url);
        // Drops the previous address's record, so what is read below was written in this round.
        fs::remove(record);
        ASSERT_TRUE(opener.Open(url));
        opener.WaitForOpeners();
        EXPECT_EQ(ReadArgs(record), std::vector<std::string>{url});
    }
    EXPECT_FALSE(fs::exists(marker));
}

#endif

TEST_F(LinkOpenerTest, RefusesEverythingButHttpAndHttps) {
    // The explicit length 21 keeps the NUL in its entry: 20 characters of address, then the zero
    // byte, where a plain literal would end early.
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "ssh://example.com",
        "/home/user/file.html",
        "example.com",
        "httpx://example.com",
        "http:/example.com",
        "http:example.com",
        "https:",
        "https://",
        "http:///etc/passwd",
        "https://?q=1",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--help",
        "https://example.com/\r",
        "https://example.com/\t",
        std::string("https://example.com/\0x", 21),
        "https://example.com/\x7f",
        "-https://example.com",
        "https://" + std::string(9000, 'a'),
    };
    engine::log::CaptureSink log;
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(engine::LinkOpener::IsOpenable(url));
        // Cleared for each address, so an earlier refusal cannot satisfy the check for this one.
        log.Clear();
        EXPECT_FALSE(opener.Open(url));
        EXPECT_TRUE(log.Contains("OpenURL: refused"));
    }
    // A missing record proves something only once any child that was started has finished.
    opener.WaitForOpeners();
    EXPECT_FALSE(fs::exists(record)) << "the opener ran for a refused address";
}

#ifdef __EMSCRIPTEN__
// The browser's window.open, stood in for under Node by one that records what it gets.
TEST_F(LinkOpenerTest, PageOpensTheAddressInANewTab) {
    // Array.of(...) keeps its commas inside parentheses; the commas of a bare [...] would split
    // the macro's arguments.
    EM_ASM(globalThis.open =
               function(url, target, features) { globalThis.opened = Array.of(url, target, features); });
    const std::string url = "https://example.com/a?b=1&c='\");alert(1)//";
    ASSERT_TRUE(opener.Open(url));
    char seen[256] = {};
    EM_ASM({ stringToUTF8(globalThis.opened.join('|'), $0, 256); }, seen);
    EXPECT_EQ(std::string(seen), url + "|_blank|noopener");
    EM_ASM({ delete globalThis.open; });
}

TEST_F(LinkOpenerTest, NoWindowIsAWarningNotASuccess) {
    engine::log::CaptureSink log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("no browser window"));
}
#else
TEST_F(LinkOpenerTest, MissingOpenerIsAWarningNotASuccess) {
    opener.SetOpenerCommand({"stillhouse-no-such-opener"});
    engine::log::CaptureSink log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot start stillhouse-no-such-opener"));
}

TEST_F(LinkOpenerTest, FacadeUsesTheCurrentWorldAndLeavesNoZombie) {
    world.MakeCurrent();
    ASSERT_TRUE(engine::LinkOpener::OpenURL("https://example.com/x"));
    opener.WaitForOpeners();
    EXPECT_EQ(ReadArgs(record), std::vector<std::string>{"https://example.com/x"});
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a pid one reaped only now; -1 with
    // ECHILD says no child is left.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a child is still unreaped";
}
#endif

}  // namespace
