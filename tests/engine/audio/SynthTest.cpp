/*
 * Measures synthesized sound and decoded clips by building small inputs in memory and looking at
 * the samples that come out. A recipe goes from JSON text through SynthRecipe::FromJson and
 * Synthesize to an AudioClip, whose pitch, brightness and loudness are estimated with simple
 * counters instead of being compared with stored audio. WAV bytes are assembled by hand and either
 * decoded directly or written to a temporary folder and loaded by path. Bad input must yield no
 * clip or recipe, and an error text that names the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioRegistration.h"
#include "engine/audio/Synth.h"
#include "engine/serial/ComponentRegistry.h"
#include "support/FolderLoadContext.h"

using namespace engine;
using nlohmann::json;

namespace {

// A rejected recipe marks the test as failed but does not stop here: gtest's ASSERT macros need a
// void function, and this one returns a clip. Synthesize then runs on whatever the recipe holds.
std::shared_ptr<AudioClip> Make(const json& doc) {
    SynthRecipe r;
    std::string error;
    EXPECT_TRUE(SynthRecipe::FromJson(doc, r, error)) << error;
    return Synthesize(r, "test");
}

// Counts sign changes between neighbours inside [from, to). A zero sample counts as not negative,
// so 0.5, 0, -0.5 is one crossing, not two. The pair that straddles `from` is left out, so a
// crossing exactly on the split between two ranges is counted in neither.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The mean step between neighbouring samples: {0, 1, 0, 1} gives 3 / 4 = 0.75. It grows with
// loudness as well as with pitch, so compare only sounds of similar level. The list must not be
// empty, as its size is the divisor.
float Roughness(const std::vector<float>& s) {  // high-frequency content
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return static_cast<float>(sum / static_cast<double>(s.size()));
}

TEST(Synth, SameSeedSameSamplesOtherSeedOtherSamples) {
    json doc = json::parse(R"({"rate": 8000, "duration": 0.25, "seed": 5,
        "layers": [{"source": "noise", "color": "pink"}, {"source": "tone", "wave": "square", "frequency": 200}]})");
    // Two separate syntheses of one recipe, so equal samples show that no random state carries
    // over from one call to the next.
    auto a = Make(doc), b = Make(doc);
    doc["seed"] = 6;
    auto c = Make(doc);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
    EXPECT_EQ(a->frames(), 2000);
    EXPECT_FLOAT_EQ(a->length(), 0.25f);
    EXPECT_EQ(a->channels, 1);
}

TEST(Synth, TonesHaveTheirFrequencyAndSweepsGlide) {
    auto tone = Make(json::parse(
        R"({"rate": 8000, "duration": 1, "layers": [{"source": "tone", "wave": "sine", "frequency": 100}]})"));
    // 100 cycles in the one second, two crossings each. The tolerance of 2 leaves room for
    // crossings that fall on the very ends.
    EXPECT_NEAR(ZeroCrossings(tone->samples, 0, tone->samples.size()), 200, 2);
    auto sweep =
        Make(json::parse(R"({"rate": 8000, "duration": 1, "layers": [{"source": "tone", "wave": "saw",
        "frequency": 400, "frequencyEnd": 100, "sweep": "linear"}]})"));
    const size_t half = sweep->samples.size() / 2;
    // Saw waves cross zero twice a cycle; 400 -> 250 Hz in the first half, 250 -> 100 in the second.
    EXPECT_NEAR(ZeroCrossings(sweep->samples, 0, half), 325, 6);
    // The mean pitch of this half is 175 Hz, which over half a second is 87.5 cycles and so 175
    // crossings. The first half averages 325 Hz and gives 325 the same way. A pitch that did not
    // glide would give equal counts.
    EXPECT_NEAR(ZeroCrossings(sweep->samples, half, sweep->samples.size()), 175, 6);
}

TEST(Synth, FiltersEnvelopesAndGainShapeTheSound) {
    const char* noise =
        R"({"rate": 8000, "duration": 0.5, "layers": [{"source": "noise", "color": "white"}]})";
    json dark = json::parse(noise);
    dark["layers"][0]["lowpass"] = 300;
    // The limit is relative to the unfiltered noise, so it holds whatever level the noise
    // generator works at.
    EXPECT_LT(Roughness(Make(dark)->samples), 0.3f * Roughness(Make(json::parse(noise))->samples));

    auto shaped = Make(json::parse(R"({"rate": 8000, "duration": 1, "gain": 0.5, "layers": [{"source": "tone",
        "frequency": 50, "envelope": {"attack": 0.25, "decay": 0, "sustain": 1, "release": 0.25}}]})"));
    float peak = 0;
    for (float s : shaped->samples) peak = std::max(peak, std::abs(s));
    // With no decay and a sustain of 1 the envelope holds full level between attack and release,
    // so the peak is the recipe's gain alone.
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    // Crests of the 50 Hz tone 25 ms and 125 ms into a 250 ms attack: a tenth and half the way up.
    EXPECT_NEAR(shaped->samples[200], 0.05f, 1e-3f);
    // A 50 Hz cycle is 160 samples at this rate, with its crest at sample 40. 1000 is 6 * 160 +
    // 40, so the sine is at 1 and the value is the gain times the envelope: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(shaped->samples[1000], 0.25f, 1e-3f);
    EXPECT_LT(std::abs(shaped->samples.back()), 0.01f);  // released to silence

    auto late =
        Make(json::parse(R"({"rate": 8000, "duration": 1, "normalize": true, "layers": [{"source": "tone",
        "frequency": 50, "start": 0.5, "gain": 0.1}]})"));
    // 0.5 s at 8000 Hz starts the layer at sample 4000, so this is the last one before it. The
    // exact comparison works because normalizing multiplies, and zero stays zero.
    EXPECT_EQ(late->samples[3999], 0.f);  // silent before its start
    float latePeak = 0;
    for (float s : late->samples) latePeak = std::max(latePeak, std::abs(s));
    // The layer's gain of 0.1 would leave a peak near 0.1 without normalizing.
    EXPECT_NEAR(latePeak, 1.f, 1e-4f);  // normalized to the recipe's gain
}

TEST(Synth, BadRecipesNameTheirFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each recipe is paired with a fragment of the message it must cause. The misspelled key is
    // itself the input under test: unknown keys are refused, not ignored. Durations of 0 and 600
    // check both ends of the allowed range.
    const Case cases[] = {
        {R"([])", "must be a JSON object"},
        {R"({"duration": 1})", "needs a list of \"layers\""},
        {R"({"duration": 0, "layers": [{"source": "tone"}]})", "\"duration\" must be a number"},
        {R"({"duration": 600, "layers": [{"source": "tone"}]})", "\"duration\" must be a number"},
        {R"({"rate": 100, "layers": [{"source": "tone"}]})", "\"rate\""},
        {R"({"layers": [{"wave": "sine"}]})", "needs a \"source\""},
        {R"({"layers": [{"source": "noise", "color": "green"}]})", "white, pink, brown"},
        {R"({"layers": [{"source": "tone", "wave": "sine", "frequncy": 3}]})", "unknown key 'frequncy'"},
        {R"({"layers": [{"source": "tone", "envelope": {"sustain": 2}}]})", "\"sustain\""},
        {R"({"seed": -1, "layers": [{"source": "tone"}]})", "\"seed\""},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        SynthRecipe r;
        std::string error;
        EXPECT_FALSE(SynthRecipe::FromJson(json::parse(c.json), r, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    }
}

// ---- clips from content ----

std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data) {
    // Lays out a 44-byte header followed by the data. Nothing checks that the arguments agree with
    // each other or with the data, which lets the refusal cases describe formats that the decoder
    // must turn down.
    std::vector<std::uint8_t> b;
    // RIFF numbers are stored low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    // Eight data bytes give 44.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, multiplied out before the division by 8: 8000 * 2 * 16 / 8 = 32000 for
    // 16-bit stereo.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClipLoading, WavFilesDecodeAndBrokenOnesAreRefused) {
    // Stereo 16-bit: (0x4000, 0x8000), (0x7fff, 0xc000)
    std::string error;
    auto clip =
        AudioClip::FromWav("w", Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0x80, 0xff, 0x7f, 0x00, 0xc0}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frames(), 2);
    // Samples are divided by 32768, so 0x8000 reaches exactly -1 while 0x7fff stays just under 1.
    // These quotients are exact in a float, which is why plain equality will do.
    EXPECT_EQ(clip->samples, (std::vector<float>{0.5f, -1.f, 32767.f / 32768.f, -0.5f}));

    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    auto truncated = Wav(1, 1, 8000, 16, {0, 0, 0, 0});
    // The header still promises 4 data bytes, but only 2 are left.
    truncated.resize(truncated.size() - 2);
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE"},
        {truncated, "runs past the end"},
        {Wav(2, 1, 8000, 4, {0, 0}), "unsupported sample format"},
        {Wav(1, 6, 8000, 16, {0, 0}), "unsupported channel count"},
    };
    for (const Case& c : cases) {
        std::string e;
        EXPECT_FALSE(AudioClip::FromWav("bad", c.bytes, e));
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

TEST(AudioClipLoading, RecipesAndWavFilesLoadThroughTheAssetRegistry) {
    RegisterAudioComponents(ComponentRegistry::Instance());
    test::FolderLoadContext fixtures(STILLHOUSE_FIXTURES_DIR "/audio");
    auto growl = fixtures.Load<AudioClip>("growl.json");
    ASSERT_TRUE(growl) << fixtures.AllErrors();
    EXPECT_EQ(growl->name, "growl");
    EXPECT_EQ(growl->frames(), 4000);

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stillhouse_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = Wav(1, 1, 8000, 8, {128, 255, 0});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the clip is loaded. Binary mode keeps the bytes from being translated as text.
    std::ofstream(dir / "tick.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "tick.mp3") << "x";
    test::FolderLoadContext temp(dir.string());
    auto tick = temp.Load<AudioClip>("tick.wav");
    ASSERT_TRUE(tick) << temp.AllErrors();
    EXPECT_EQ(tick->frames(), 3);
    // 8-bit WAV samples are unsigned with their middle at 128, so the first byte decodes to
    // silence.
    EXPECT_EQ(tick->samples[0], 0.f);
    EXPECT_FALSE(temp.Load<AudioClip>("tick.mp3"));
    EXPECT_NE(temp.AllErrors().find("a recipe (.json) or a WAV file"), std::string::npos);
    std::filesystem::remove_all(dir);

    test::FolderLoadContext content(STILLHOUSE_CONTENT_DIR);
    for (const char* path : {"audio/DoorOpen.json", "audio/Step.json"}) {
        EXPECT_TRUE(content.Load<AudioClip>(path)) << path << ": " << content.AllErrors();
    }
}

}  // namespace
