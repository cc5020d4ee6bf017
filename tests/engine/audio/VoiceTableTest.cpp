/*
 * Checks that a voice number stops working once its voice is released, even when a newer voice
 * sits in the same slot. The table is first tried alone with plain ints. Then one shared sequence
 * runs against the AudioBackend interface, on the null output and on OpenAL, so both must keep the
 * same rule. The sequence depends on its order: release first, then create, so that the freed slot
 * is taken again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/VoiceTable.h"

using namespace engine;

namespace {

TEST(VoiceTable, ReleasedNumbersNameNothingEvenAfterTheSlotIsReused) {
    VoiceTable<int> table;
    const int a = table.Create();
    const int b = table.Create();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    *table.Find(a) = 7;
    table.Release(a);
    EXPECT_EQ(table.Find(a), nullptr);
    const int c = table.Create();  // the lowest free slot comes back, under a new number
    EXPECT_EQ(VoiceTable<int>::SlotIndex(c), VoiceTable<int>::SlotIndex(a));
    // Same slot, different number: a voice number holds more than its slot index, so do not use it
    // as an index directly.
    EXPECT_NE(c, a);
    ASSERT_NE(table.Find(c), nullptr);
    EXPECT_EQ(*table.Find(c), 0);  // made fresh
    table.Release(a);              // stale: the new owner keeps its voice
    EXPECT_NE(table.Find(c), nullptr);
    // Negative numbers and numbers never handed out must miss in Find and leave the table alone in
    // Release. The check on b below would show a neighbour released by mistake.
    for (int unknown : {-1, -7, b + 1, 1 << 20}) {
        EXPECT_EQ(table.Find(unknown), nullptr) << unknown;
        table.Release(unknown);
    }
    EXPECT_NE(table.Find(b), nullptr);
    int live = 0;
    table.ForEach([&](int, int&) { ++live; });
    // Only b and c are left. ForEach passes over free slots, and none of the stale or unknown
    // releases took a live entry away.
    EXPECT_EQ(live, 2);
}

TEST(VoiceTable, ManyReusesOfOneSlotNeverRepeatARecentNumber) {
    VoiceTable<int> table;
    int previous = table.Create();
    // One voice is alive at a time, so each Create takes the slot just freed. Each round compares
    // with the number released just before it, not with the whole history.
    for (int i = 0; i < 1000; ++i) {
        table.Release(previous);
        const int next = table.Create();
        ASSERT_NE(next, previous);
        ASSERT_EQ(table.Find(previous), nullptr);
        previous = next;
    }
}

// Both outputs: a number kept after its voice was released reaches nothing, not the voice
// that took its slot.
std::shared_ptr<const AudioClip> Clip() {
    // 16000 samples at 8000 Hz last 2 s, far longer than the 0.1 s the checks let pass.
    auto c = std::make_shared<AudioClip>();
    c->frequency = 8000;
    c->samples.assign(8000 * 2, 0.1f);
    return c;
}

// An ASSERT that fails in here returns from this helper only; the calling test goes on with its
// own checks.
void ExpectStaleVoiceDoesNothing(AudioBackend& out) {
    const auto clip = Clip();
    const int stale = out.CreateVoice();
    ASSERT_GE(stale, 0);
    out.Play(stale, clip);
    out.ReleaseVoice(stale);
    const int owner = out.CreateVoice();
    ASSERT_GE(owner, 0);
    ASSERT_NE(owner, stale);
    VoiceParams loud;
    loud.loop = true;
    out.SetParams(owner, loud);
    out.Play(owner, clip);
    // On an output timed by Advance the owner is now 0.1 s in, so a time of 0 for the stale number
    // cannot be the owner's time.
    out.Advance(0.1f);

    VoiceParams quiet;
    quiet.volume = 0;
    // From here each call uses the released number. A Stop or ReleaseVoice that reached the slot
    // would end the owner's sound, and a one-shot that started would make the stale number report
    // playing.
    out.SetParams(stale, quiet);
    out.SetPosition(stale, {5, 5, 5});
    out.Stop(stale);
    out.PlayOneShot(stale, clip, 1);
    out.ReleaseVoice(stale);
    EXPECT_FALSE(out.IsPlaying(stale));
    EXPECT_EQ(out.Time(stale), 0.f);
    EXPECT_TRUE(out.IsPlaying(owner));
    out.ReleaseVoice(owner);
    EXPECT_FALSE(out.IsPlaying(owner));
}

TEST(VoiceTable, StaleVoiceNumberDoesNothingOnTheNullOutput) {
    NullAudioBackend out;
    ExpectStaleVoiceDoesNothing(out);
    const int gone = out.CreateVoice();
    out.ReleaseVoice(gone);
    // Drops what the shared sequence and the create and release above recorded, so the list can
    // hold only the next two calls.
    out.ClearCalls();
    out.Play(gone, Clip());
    out.Stop(gone);
    EXPECT_TRUE(out.calls().empty());  // nothing is recorded for a voice that is not there
    EXPECT_EQ(out.params(gone), nullptr);
}

TEST(VoiceTable, StaleVoiceNumberDoesNothingOnOpenAL) {
    // Must come before Open, because the library picks its driver from the environment when it
    // starts up. The last argument overwrites a value that is already set.
    setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL Soft mixing to nowhere: no hardware needed
    std::string error;
    auto out = OpenALBackend::Open("", error);
    if (!out) GTEST_SKIP() << "OpenAL Soft's null driver did not open here: " << error;
    ExpectStaleVoiceDoesNothing(*out);
    const int a = out->CreateVoice();
    out->ReleaseVoice(a);
    const int b = out->CreateVoice();
    // 0 is never the name of a real OpenAL source, so it serves as the answer for a number with no
    // voice.
    EXPECT_EQ(out->alSource(a), 0u);
    EXPECT_NE(out->alSource(b), 0u);
}

}  // namespace
