/*
 * Bakes a fixed set of characters from a TrueType font into one square, single-channel image and
 * finds their glyphs by code point. Load lays the character ranges end to end in one glyph array,
 * and Has and Find search those same ranges. Find falls back to the question mark for characters
 * outside them. NextCodepoint turns UTF-8 text into the code points that Find takes.
 */
#include "engine/gl/FontAtlas.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::gl {

const char* FontAtlas::DefaultPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// A file that cannot be opened or parsed returns false before any member changes.
bool FontAtlas::Load(const std::string& ttfPath, std::string& error, float bakePixels, int atlasSize) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        error = "cannot open font " + ttfPath + " (install fonts-dejavu-core)";
        return false;
    }
    // Must outlive info, which keeps a pointer into these bytes rather than a copy.
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a readable TrueType font: " + ttfPath;
        return false;
    }
    // Printable ASCII, Latin-1 and the Cyrillic block: what English and Russian texts need.
    const std::uint32_t spans[][2] = {{32, 95}, {160, 96}, {0x400, 0x100}, {0x2010, 0x20}};
    _ranges.clear();
    _glyphs.clear();
    size_t total = 0;
    for (const auto& s : spans) {
        // The offset is the sum of earlier counts: 0, 95, 191 and 447, for 479 glyphs in all.
        // U+0410 is thus glyph 191 + 16 = 207.
        _ranges.push_back({s[0], s[1], total});
        total += s[1];
    }
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : _ranges) {
        stbtt_pack_range pr{};
        pr.font_size = bakePixels;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        // Points into packed, which must not be resized until packing is done.
        pr.chardata_for_range = packed.data() + r.offset;
        ranges.push_back(pr);
    }
    _pixels.assign(static_cast<size_t>(atlasSize) * static_cast<size_t>(atlasSize), 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows, and one pixel of padding keeps neighbouring glyphs apart
    // when the texture is filtered.
    if (!stbtt_PackBegin(&pc, _pixels.data(), atlasSize, atlasSize, 0, 1, nullptr)) {
        error = "cannot start packing the font atlas";
        return false;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font atlas is too small for the glyphs of " + ttfPath;
        return false;
    }
    const float inv = 1.0f / static_cast<float>(atlasSize);
    _glyphs.resize(total);
    for (size_t i = 0; i < total; ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph& g = _glyphs[i];
        // Pixel edges become texture coordinates from 0 to 1: x0 = 128 in a 512 atlas gives 0.25.
        g.u0 = p.x0 * inv;
        g.v0 = p.y0 * inv;
        g.u1 = p.x1 * inv;
        g.v1 = p.y1 * inv;
        // Offsets are from the pen position on the baseline with y pointing down, so parts above
        // the baseline are negative.
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.advance = p.xadvance;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;
    _bake = bakePixels;
    _size = atlasSize;
    // Index 31, which holds only while the first range starts at 32 with offset 0.
    _missing = _glyphs['?' - 32];
    return true;
}

bool FontAtlas::Has(std::uint32_t cp) const {
    for (const Range& r : _ranges) {
        if (cp >= r.first && cp < r.first + r.count) return true;
    }
    return false;
}

// The reference is good until the next Load.
const Glyph& FontAtlas::Find(std::uint32_t cp) const {
    for (const Range& r : _ranges) {
        if (cp >= r.first && cp < r.first + r.count) return _glyphs[r.offset + (cp - r.first)];
    }
    return _missing;
}

// Needs i < s.size(), and moves i past what it consumed. Bytes D0 AF give 0x10, then (0x10 << 6) |
// 0x2F = 0x42F, and i grows by 2.
std::uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07u;
    } else {
        // Steps over a byte that cannot start a sequence, so a decoding loop still advances.
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {  // cut off at the end
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte so it is decoded afresh: D0 41 yields U+FFFD, then 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace engine::gl
