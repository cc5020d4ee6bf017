// CPU-side pieces of the renderer: primitive shapes, UTF-8 decoding, the font atlas and line breaks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/MeshData.h"

using namespace engine;
using namespace engine::gl;

namespace {

// Volume by the divergence theorem; positive only when every triangle faces outwards in our
// left-handed winding, so it catches both wrong sizes and inside-out faces.
double Volume(const MeshData& m) {
    double v = 0;
    // Testing t + 2 keeps a trailing incomplete triangle from reading past the index list.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                      c = m.vertices[m.indices[t + 2]].position;
        // Each triangle forms a tetrahedron with the origin, of signed volume a · (b × c) / 6. On
        // a closed mesh the parts outside the shape cancel out. The sum is subtracted because an
        // outward face in this winding has a negative triple product.
        v -= glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

TEST(Primitives, ClosedShapesHaveTheirVolumeAndOutwardFaces) {
    const double pi = 3.14159265358979;
    // The tolerance is a fraction of the volume, wider for round shapes because flat facets only
    // approximate them. The formulas assume a radius of 0.5: the cylinder is 2 high, about 1.571
    // with 0.047 allowed, and the capsule is a cylinder of height 1 plus a whole sphere for its
    // two caps.
    struct Case {
        PrimitiveType type;
        double volume, tolerance;
    } cases[] = {
        {PrimitiveType::Box, 1.0, 1e-5},
        {PrimitiveType::Sphere, pi / 6, 0.03},
        {PrimitiveType::Cylinder, pi * 0.25 * 2, 0.03},
        {PrimitiveType::Capsule, pi * 0.25 * 1 + pi / 6, 0.05},
    };
    for (const Case& c : cases) {
        const MeshData m = MakePrimitive(c.type);
        EXPECT_NEAR(Volume(m), c.volume, c.volume * c.tolerance) << static_cast<int>(c.type);
        // ASSERT ends the test at the first bad normal instead of printing a message per vertex.
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    }
}

// Flat shapes enclose no volume, so their normals, index count and extent are checked instead.
TEST(Primitives, FlatShapesFaceTheirSide) {
    const MeshData quad = MakePrimitive(PrimitiveType::Quad);
    ASSERT_EQ(quad.indices.size(), 6u);
    for (const auto& v : quad.vertices) EXPECT_EQ(v.normal, Vector3(0, 0, -1));
    const MeshData plane = MakePrimitive(PrimitiveType::Plane);
    float extent = 0;
    for (const auto& v : plane.vertices) extent = std::max(extent, std::fabs(v.position.x));
    // The largest |x| is half the width, so the plane is 10 units across.
    EXPECT_FLOAT_EQ(extent, 5.0f);
    EXPECT_TRUE(MakePrimitive(PrimitiveType::None).indices.empty());
}

TEST(Utf8, DecodesCodePointsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"aЖ€", {'a', 0x416, 0x20AC}},
        {"\xD0", {0xFFFD}},                       // cut off
        {"\x80z", {0xFFFD, 'z'}},                 // stray continuation byte
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a bad continuation byte starts over
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // NextCodepoint moves i forward itself, so it must consume at least one byte even on
        // broken input or this loop would not end. In E2 28 A1 the failed sequence uses up E2
        // alone, which lets 28 come out as '(' and A1 as a stray byte.
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(FontAtlas, HoldsLatinAndCyrillicAndReportsAMissingFile) {
    FontAtlas font;
    std::string error;
    if (!font.Load(FontAtlas::DefaultPath(), error)) GTEST_SKIP() << error;
    for (std::uint32_t cp : {std::uint32_t('A'), 0x416u, 0x44Fu, 0xE9u}) {
        EXPECT_TRUE(font.Has(cp)) << cp;
        EXPECT_GT(font.Find(cp).advance, 0) << cp;
    }
    EXPECT_FALSE(font.Has(0x4E00));  // CJK is not baked: drawn as '?'
    // A code point outside the atlas falls back to the glyph of '?', so text measuring and drawing
    // still get a usable advance.
    EXPECT_EQ(font.Find(0x4E00).advance, font.Find('?').advance);

    FontAtlas missing;
    EXPECT_FALSE(missing.Load("/nonexistent/font.ttf", error));
    // The message has to name the path, so that a failed load can be traced to its file.
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
