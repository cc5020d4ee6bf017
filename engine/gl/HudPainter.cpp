/*
 * Turns the UI draw list into textured quads and triangles in a shared QuadBatch, then lays the
 * screen-space particles over them. Paint takes the items in list order and sends images to
 * DrawImage and texts to DrawText; partly filled images may go on to RadialFill. Text takes two
 * passes: BreakLines measures and records byte ranges per line, then DrawText walks the same
 * string again and places glyphs. Both passes read tags through ReadTag and advance by the same
 * formula, so a change to one must be made in the other or line widths and drawn glyphs drift
 * apart. Positions have y running up, while texture v runs down.
 */
#include "engine/gl/HudPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/QuadBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::gl {

namespace {

constexpr float kPi = 3.14159265358979f;

// What the rich-text tags have set at a point of the text.
struct Style {
    // Colours and sizes are stacks, so a closing tag brings back the enclosing value. Entries at
    // or above the depth are unset and must not be read; with depth 0 the caller's base value
    // applies. Bold and italic need only a count: in <b><b>x</b>y</b> the y is still bold.
    Color colors[8];
    int colorDepth = 0;
    float sizes[8];
    int sizeDepth = 0;
    int bold = 0, italic = 0;
    Color color(const Color& base) const { return colorDepth ? colors[colorDepth - 1] : base; }
    float size(float base) const { return sizeDepth ? sizes[sizeDepth - 1] : base; }
};

// Value of one hex digit in either case, or -1 for any other character, which ParseColor takes as
// a malformed colour.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a lower-case name from the table, #rrggbb or #rrggbbaa. On failure `out` is left
// untouched.
bool ParseColor(std::string_view v, Color& out) {
    static const std::pair<std::string_view, Color> named[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}};
    for (const auto& [n, c] : named) {
        if (v == n) {
            out = c;
            return true;
        }
    }
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    // Alpha starts at 1 because the six-digit form fills only three channels. For example #ff8000
    // gives 255, 128 and 0, so about (1, 0.502, 0, 1).
    float ch[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < (v.size() - 1) / 2; ++k) {
        const int hi = Hex(v[1 + 2 * k]), lo = Hex(v[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// A recognised tag at text[i] is applied and skipped; anything else is drawn as it stands.
bool ReadTag(const std::string& text, size_t& i, Style& st) {
    // `i` must stand on the '<'. The distance limit leaves at most 23 characters between the
    // brackets, so a stray '<' in ordinary text does not swallow a long stretch up to some later
    // '>'.
    const size_t close = text.find('>', i);
    if (close == std::string::npos || close - i > 24) return false;
    const std::string_view tag(text.data() + i + 1, close - i - 1);
    bool ok = true;
    if (tag == "b") {
        ++st.bold;
    } else if (tag == "/b") {
        // Clamping at zero makes an unmatched closing tag harmless: it is still consumed and not
        // drawn, but changes nothing. The other closing tags do the same.
        st.bold = std::max(0, st.bold - 1);
    } else if (tag == "i") {
        ++st.italic;
    } else if (tag == "/i") {
        st.italic = std::max(0, st.italic - 1);
    } else if (tag == "/color") {
        st.colorDepth = std::max(0, st.colorDepth - 1);
    } else if (tag == "/size") {
        st.sizeDepth = std::max(0, st.sizeDepth - 1);
    } else if (tag.substr(0, 6) == "color=") {
        Color c;
        // The depth test keeps the push inside the eight slots. A ninth nested colour, like an
        // unreadable one, leaves the style alone and the tag shows up as plain text.
        ok = ParseColor(tag.substr(6), c) && st.colorDepth < 8;
        if (ok) st.colors[st.colorDepth++] = c;
    } else if (tag.substr(0, 5) == "size=") {
        const std::string_view digits = tag.substr(5);
        float v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The whole value has to be a number, so "24px" is refused because parsing stops before
        // the end. The range test also turns away "nan" and "inf", which from_chars can read.
        ok = ec == std::errc() && end == digits.data() + digits.size() && v > 0 && v < 1000 &&
             st.sizeDepth < 8;
        if (ok) st.sizes[st.sizeDepth++] = v;
    } else {
        ok = false;
    }
    // `i` moves only on success. On failure the caller still stands on the '<' and decodes it as a
    // normal character, so its loop always gets ahead.
    if (ok) i = close + 1;
    return ok;
}

// Where a ray from `c` (inside or on the edge of `r`) along `d` leaves the rectangle.
Vector2 Exit(const Rect& r, Vector2 c, Vector2 d) {
    // Takes the nearest of the edges the ray is heading for. The 1e-6 threshold matters for rays
    // along an edge: the sine of kPi is not exactly 0 in float, and from a centre on the bottom
    // edge that tiny downward part would give t = 0 and collapse the point onto the centre.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

}  // namespace

// Holds references only, so the renderer and the batch must outlive the painter. The line buffer
// is reused by every DrawText call and keeps its capacity between texts.
HudPainter::HudPainter(GlRenderer& renderer, QuadBatch& batch) : _renderer(renderer), _batch(batch) {
    _lines.reserve(64);
}

// Draws in list order, so later items cover earlier ones. Graphics that are neither Image nor Text
// are passed over without a trace.
void HudPainter::Paint(World& world, GLuint particleTexture) {
    for (const UiDrawItem& item : world.Get<EventSystem>().BuildDrawList()) {
        if (!item.graphic || item.alpha <= 0.001f) continue;
        // Kept in a member because DrawImage and DrawText do not receive the shade as an argument;
        // it has to be set before either is called.
        _shade = item.shade;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(*image, item.rect, item.alpha, item.rotation, item.pivot);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(*text, item.rect, item.alpha, item.scale);
        }
    }
    // Screen-space particles (UI effects) lie over the canvases.
    for (ParticleSystem* ps : world.Get<RenderScene>().particleSystems()) {
        if (!ps->isActiveAndEnabled() || !ps->screenSpace) continue;
        _batch.SetTexture(particleTexture, QuadBatch::TextureKind::Rgba);
        const Particle* parts = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle& p = parts[i];
            // Size is the full edge length, so the quad reaches half of it each way from the
            // position. The particle's z is dropped.
            const float h = 0.5f * p.size;
            const Vector3 c(p.position.x, p.position.y, 0);
            _batch.Quad(MakeVertex(c + Vector3(-h, -h, 0), {0, 1}, p.color),
                        MakeVertex(c + Vector3(h, -h, 0), {1, 1}, p.color),
                        MakeVertex(c + Vector3(h, h, 0), {1, 0}, p.color),
                        MakeVertex(c + Vector3(-h, h, 0), {0, 0}, p.color));
        }
    }
}

void HudPainter::DrawImage(const Image& image, const Rect& rectIn, float alpha, float degrees,
                           Vector2 pivot) {
    Rect rect = rectIn;
    const Color color = Shaded(image.color.WithAlpha(alpha));
    _batch.SetTexture(_renderer.TextureOf(image.sprite), QuadBatch::TextureKind::Rgba);
    // Shrinks the rectangle to the sprite's proportions and centres it. A 2:1 sprite in a 100 ×
    // 100 rectangle becomes 100 × 50, moved up by 25. This comes before the fill, so a fill amount
    // counts against the fitted picture and not the whole element.
    if (image.preserveAspect && image.sprite && image.sprite->size.x > 0 && image.sprite->size.y > 0) {
        const float want = image.sprite->size.x / image.sprite->size.y;
        if (rect.width / std::max(rect.height, 1e-3f) > want) {
            const float w = rect.height * want;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            const float h = rect.width / want;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    // uv rectangle: x = u at the left, y = v at the bottom (v runs down the image).
    Rect uv{0, 1, 1, -1};
    // Horizontal and vertical fills cut the rectangle and the uv by the same share, so the picture
    // is uncovered rather than squeezed. At f = 0.25 from the top, the rectangle starts at 75% of
    // its height and v runs from 0.25 at its bottom to 0 at its top.
    if (image.type == ImageType::Filled) {
        const float f = image.fillAmount();
        if (f <= 0) return;
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                if (image.fillOrigin == 1) {  // grows from the right
                    rect.x += rect.width * (1 - f);
                    uv.x = 1 - f;
                }
                rect.width *= f;
                uv.width = f;
                break;
            case FillMethod::Vertical:
                if (image.fillOrigin == 1) {  // grows from the top
                    rect.y += rect.height * (1 - f);
                    uv.y = f;
                }
                rect.height *= f;
                uv.height = -f;
                break;
            default:
                RadialFill(rect, uv, color, static_cast<int>(image.fillMethod), image.fillOrigin,
                           image.fillClockwise, f);
                return;
        }
    }
    Vector3 a(rect.xMin(), rect.yMin(), 0), b(rect.xMax(), rect.yMin(), 0);
    Vector3 c(rect.xMax(), rect.yMax(), 0), d(rect.xMin(), rect.yMax(), 0);
    if (degrees != 0) {
        // A turned element (an arrow that points somewhere): its corners turn about its pivot.
        const float r = degrees * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
        for (Vector3* p : {&a, &b, &c, &d}) {
            const Vector2 o(p->x - pivot.x, p->y - pivot.y);
            *p = Vector3(pivot.x + o.x * cs - o.y * sn, pivot.y + o.x * sn + o.y * cs, 0);
        }
    }
    _batch.Quad(MakeVertex(a, {uv.x, uv.y}, color), MakeVertex(b, {uv.x + uv.width, uv.y}, color),
                MakeVertex(c, {uv.x + uv.width, uv.y + uv.height}, color),
                MakeVertex(d, {uv.x, uv.y + uv.height}, color));
}

// Fills the part of the rectangle swept by a ray turning about a centre, as a fan of triangles. A
// method other than Radial360 and Radial180 is treated as Radial90. Angles are in radians,
// counter-clockwise from the right.
void HudPainter::RadialFill(const Rect& rect, const Rect& uv, const Color& color, int method, int origin,
                            bool clockwise, float amount) {
    // Centre and starting direction per method and origin. Radial90 turns about a corner
    // (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), Radial180 about the middle of an
    // edge (0 bottom, 1 left, 2 top, 3 right), Radial360 about the centre, starting at the
    // bottom, right, top or left.
    Vector2 centre = rect.center();
    float start = 0, sweep = 2 * kPi;
    // The remainder of a negative number is negative in C++, so a second step brings any origin
    // into 0 to 3 before it indexes the tables: -1 becomes 3, 5 becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    if (method == static_cast<int>(FillMethod::Radial360)) {
        const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
        start = starts[o];
    } else if (method == static_cast<int>(FillMethod::Radial180)) {
        const Vector2 centres[] = {{rect.center().x, rect.yMin()},
                                   {rect.xMin(), rect.center().y},
                                   {rect.center().x, rect.yMax()},
                                   {rect.xMax(), rect.center().y}};
        centre = centres[o];
        // Clockwise from the edge's left-hand end as seen from the inside.
        const float cwStarts[] = {kPi, kPi / 2, 0, -kPi / 2};
        // Counter-clockwise covers the same half turn from its other end. For the bottom edge,
        // clockwise runs from kPi (left) over the top to 0, and counter-clockwise from 0 to kPi.
        start = clockwise ? cwStarts[o] : cwStarts[o] - kPi;
        sweep = kPi;
    } else {
        const Vector2 corners[] = {{rect.xMin(), rect.yMin()},
                                   {rect.xMin(), rect.yMax()},
                                   {rect.xMax(), rect.yMax()},
                                   {rect.xMax(), rect.yMin()}};
        centre = corners[o];
        const float cwStarts[] = {kPi / 2, 0, -kPi / 2, kPi};
        start = clockwise ? cwStarts[o] : cwStarts[o] - kPi / 2;
        sweep = kPi / 2;
    }
    const float dir = clockwise ? -1.0f : 1.0f;
    const float total = sweep * amount;
    // Samples along the sweep: its ends and every corner direction it passes.
    float ts[6];
    // Six slots are enough: the two ends and at most four corners.
    int n = 0;
    ts[n++] = 0;
    const Vector2 corners[] = {
        rect.min(), {rect.xMax(), rect.yMin()}, {rect.xMax(), rect.yMax()}, {rect.xMin(), rect.yMax()}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - centre;
        if (glm::length(d) < 1e-4f) continue;
        // Angle from the start to this corner, measured in the turning direction and wrapped into
        // one turn. Clockwise from the bottom of a square, the bottom-left corner gives kPi / 4
        // and the bottom-right one 7 kPi / 4. At amount 0.5 the samples are 0, kPi / 4, 3 kPi / 4
        // and kPi, so three triangles.
        float a = (std::atan2(d.y, d.x) - start) * dir;
        a = std::fmod(a, 2 * kPi);
        if (a < 0) a += 2 * kPi;
        // Corners that coincide with either end are left out, as they would only add an empty
        // triangle.
        if (a > 1e-4f && a < total - 1e-4f) ts[n++] = a;
    }
    ts[n++] = total;
    for (int i = 1; i < n; ++i) {  // at most six: an insertion sort
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    }
    const auto point = [&](float t) {
        const float a = start + dir * t;
        return Exit(rect, centre, {std::cos(a), std::sin(a)});
    };
    // Finds the uv from the position inside the full rectangle, so the picture stays in place as
    // the amount changes. The lower bounds avoid a division by zero for a flat rectangle.
    const auto vertex = [&](Vector2 p) {
        const float fu = (p.x - rect.x) / std::max(rect.width, 1e-6f);
        const float fv = (p.y - rect.y) / std::max(rect.height, 1e-6f);
        return MakeVertex({p.x, p.y, 0}, {uv.x + uv.width * fu, uv.y + uv.height * fv}, color);
    };
    const QuadVertex c = vertex(centre);
    for (int i = 0; i + 1 < n; ++i) {
        // Between two samples the boundary is one straight edge: one triangle covers it exactly.
        _batch.Triangle(c, vertex(point(ts[i])), vertex(point(ts[i + 1])));
    }
}

// Splits at newlines and, where a line grows too wide, at its last space. Ranges are byte offsets
// into `text` with tags included, while widths count only drawn characters. With a font there is
// at least one line, even for empty text. A word with no space before it on its line is not split
// and runs past maxWidth.
void HudPainter::BreakLines(const std::string& text, bool rich, float pixelSize, float maxWidth,
                            std::vector<LineInfo>& lines) const {
    lines.clear();
    if (!_font) return;
    Style st;
    size_t lineStart = 0, i = 0;
    float width = 0;
    size_t spaceAt = std::string::npos;
    float widthBeforeSpace = 0, widthAfterSpace = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<' && ReadTag(text, i, st)) continue;
        const size_t at = i;
        const std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            spaceAt = std::string::npos;
            continue;
        }
        // Advances are stored at the bake size and scaled to the current one: 16 baked at 32
        // pixels becomes 12 at size 24.
        const float adv = _font->Find(cp).advance * st.size(pixelSize) / _font->bakePixels();
        if (cp == ' ') {
            spaceAt = at;
            widthBeforeSpace = width;
            widthAfterSpace = width + adv;
        }
        width += adv;
        // The space is dropped and what follows it moves to the next line. With advances of 10 and
        // a limit of 60, "aaa bbb" reaches 70 at the last b: the first line is recorded with width
        // 30, and the new one starts with 70 - 40 = 30. A space itself never causes a break, so it
        // may hang over the edge.
        if (width > maxWidth && cp != ' ' && spaceAt != std::string::npos) {
            lines.push_back({lineStart, spaceAt, widthBeforeSpace});
            lineStart = spaceAt + 1;
            width -= widthAfterSpace;
            spaceAt = std::string::npos;
        }
    }
    lines.push_back({lineStart, text.size(), width});
}

void HudPainter::DrawText(const Text& t, const Rect& rect, float alpha, float scale) {
    if (!_font || t.text.empty()) return;
    const float px = static_cast<float>(std::max(t.fontSize, 1)) * scale;
    // Half a unit of slack keeps text from wrapping through rounding when its rectangle is exactly
    // as wide as the text.
    BreakLines(t.text, t.richText, px, rect.width + 0.5f, _lines);
    const float k = px / _font->bakePixels();
    // Line distance follows the base size only; a size tag changes the glyphs and their advances
    // but not the spacing of lines.
    const float lineH = _font->lineHeight() * k * t.lineSpacing;
    // Height from the top of the first line to the bottom of the last. Descent is subtracted, so
    // it counts as negative below the baseline. The size() - 1 relies on BreakLines having
    // returned at least one line.
    const float total =
        lineH * static_cast<float>(_lines.size() - 1) + (_font->ascent() - _font->descent()) * k;
    const int anchor = static_cast<int>(t.alignment);
    // The alignment value counts through a 3 × 3 grid row by row from the top left: 5 gives column
    // 2 and row 1, right-aligned at middle height.
    const int column = anchor % 3, row = anchor / 3;
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + total * 0.5f;
    if (row == 2) top = rect.yMin() + total;
    _batch.SetTexture(_fontTexture, QuadBatch::TextureKind::Coverage);
    Style st;
    const Color base = Shaded(t.color);
    // The position and the style carry on from line to line, so a colour opened on one line still
    // holds on the next.
    size_t i = 0;
    for (size_t line = 0; line < _lines.size(); ++line) {
        const LineInfo& L = _lines[line];
        float pen = rect.xMin();
        if (column == 1) pen = rect.center().x - L.width * 0.5f;
        if (column == 2) pen = rect.xMax() - L.width;
        const float baseline = top - _font->ascent() * k - lineH * static_cast<float>(line);
        // Tags between lines (none but the skipped space or newline) still apply in order.
        while (i < L.begin) {
            if (t.richText && t.text[i] == '<' && ReadTag(t.text, i, st)) continue;
            NextCodepoint(t.text, i);
        }
        while (i < L.end) {
            if (t.richText && t.text[i] == '<' && ReadTag(t.text, i, st)) continue;
            const std::uint32_t cp = NextCodepoint(t.text, i);
            const Glyph& g = _font->Find(cp);
            const float s = st.size(px) / _font->bakePixels();
            Color c = st.color(base);
            // Alpha is applied after the tag colour is chosen, so coloured passages fade together
            // with the rest of the element.
            c.a *= alpha;
            // Glyphs without an area, such as a blank, get no quad but still move the pen.
            if (g.x1 > g.x0) {
                const float x0 = pen + g.x0 * s, x1 = pen + g.x1 * s;
                const float yt = baseline - g.y0 * s, yb = baseline - g.y1 * s;
                // Italic shifts each edge by a fifth of its height above the baseline: 10 units up
                // moves 2 to the right, below the baseline it moves left, and on the baseline
                // nothing moves.
                const float skewT = st.italic ? (yt - baseline) * 0.2f : 0,
                            skewB = st.italic ? (yb - baseline) * 0.2f : 0;
                const int copies = st.bold ? 2 : 1;
                // Bold is a second copy set slightly to the right, 2 units at size 48 and never
                // less than 1. The pen advance stays the same, which keeps the widths measured by
                // BreakLines valid.
                const float bold = std::max(1.0f, st.size(px) / 24.0f);
                for (int b = 0; b < copies; ++b) {
                    const float o = static_cast<float>(b) * bold;
                    _batch.Quad(MakeVertex({x0 + skewB + o, yb, 0}, {g.u0, g.v1}, c),
                                MakeVertex({x1 + skewB + o, yb, 0}, {g.u1, g.v1}, c),
                                MakeVertex({x1 + skewT + o, yt, 0}, {g.u1, g.v0}, c),
                                MakeVertex({x0 + skewT + o, yt, 0}, {g.u0, g.v0}, c));
                }
            }
            pen += g.advance * s;
        }
    }
}

}  // namespace engine::gl
