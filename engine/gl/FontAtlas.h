#pragma once
// Glyphs of one TrueType font rasterised once into a single-channel atlas with stb_truetype:
// printable Latin, Latin-1 and Cyrillic. Text is laid out from these metrics at any size by
// scaling from the baked pixel height.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas texture coordinates, v down
    /// Quad corners relative to the pen on the baseline, baked pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;  ///< baked pixels
};

class FontAtlas {
  public:
    /// Reads and bakes the font file; false with `error` set when it cannot be read or packed.
    bool Load(const std::string& ttfPath, std::string& error, float bakePixels = 40.0f, int atlasSize = 1024);

    /// The glyph of a code point, or the replacement ('?') for one the atlas lacks.
    const Glyph& Find(std::uint32_t codepoint) const;
    bool Has(std::uint32_t codepoint) const;

    float bakePixels() const { return _bake; }
    /// Baked pixels above and below the baseline, and between lines.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    int size() const { return _size; }
    /// One byte of coverage per pixel, rows top to bottom.
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }

    /// The default UI font's file (DejaVu Sans from the system's fonts).
    static const char* DefaultPath();

  private:
    struct Range {
        std::uint32_t first, count;
        size_t offset;  // into _glyphs
    };
    std::vector<Range> _ranges;
    std::vector<Glyph> _glyphs;
    std::vector<std::uint8_t> _pixels;
    Glyph _missing;
    float _bake = 0, _ascent = 0, _descent = 0, _lineGap = 0;
    int _size = 0;
};

/// Decodes one UTF-8 code point at `i`, advancing `i`; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine::gl
