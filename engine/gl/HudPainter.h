#pragma once
// The HUD half of the renderer: every visible UI graphic of the world's canvases, back to front
// as the event system lists them (the same list it hit-tests), into the quad batch. Images are
// stretched sprites or flat colours with horizontal, vertical and radial fills; texts are laid
// out from the font atlas with word wrap, alignment and the <b>, <i>, <color>, <size> tags.

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace engine {
class World;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class GlRenderer;
class QuadBatch;
class FontAtlas;

class HudPainter {
  public:
    HudPainter(GlRenderer& renderer, QuadBatch& batch);

    void SetFont(const FontAtlas* font, GLuint texture) {
        _font = font;
        _fontTexture = texture;
    }
    /// Draws the canvases, then screen-space particle systems (with `particleTexture`).
    void Paint(World& world, GLuint particleTexture);

    /// Lays out `text` and calls `emit(glyph quad)` for each glyph; public for tests of the layout.
    struct LineInfo {
        size_t begin, end;  ///< byte range of the text on this line
        float width;        ///< pixels
    };
    /// Breaks the text into lines no wider than `maxWidth` pixels (words longer than a line
    /// stay whole); fills `lines`, which keeps its capacity between calls.
    void BreakLines(const std::string& text, bool rich, float pixelSize, float maxWidth,
                    std::vector<LineInfo>& lines) const;

  private:
    Color Shaded(Color c) const { return {c.r * _shade, c.g * _shade, c.b * _shade, c.a}; }
    float _shade = 1;  // of the item being drawn
    /// `degrees` turns a plain image counter-clockwise about `pivot` (screen pixels).
    void DrawImage(const Image& image, const Rect& rect, float alpha, float degrees = 0, Vector2 pivot = {});
    void DrawText(const Text& text, const Rect& rect, float alpha, float scale);
    void RadialFill(const Rect& rect, const Rect& uv, const Color& color, int method, int origin,
                    bool clockwise, float amount);

    GlRenderer& _renderer;
    QuadBatch& _batch;
    const FontAtlas* _font = nullptr;
    GLuint _fontTexture = 0;
    std::vector<LineInfo> _lines;
};

}  // namespace engine::gl
