/*
 * Reads OBJ text into indexed triangles and registers the asset loader that does so for content
 * files. ParseObj goes line by line, collecting positions, normals and texture coordinates in
 * separate lists, then joins them into mesh vertices as faces refer to them. Since OBJ indexes the
 * three lists separately and the mesh has a single index, each distinct corner becomes one vertex.
 * The loader adds a rule of its own: a mesh without triangles is refused.
 */
#include "engine/render/Mesh.h"

#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/FileRead.h"
#include "engine/serial/AssetRegistry.h"

namespace engine {

namespace {
// OBJ indices are 1-based, negative ones count back from the end.
bool ResolveIndex(long raw, size_t count, size_t& out) {
    // With count 8, raw 1 gives 0, -1 gives 7 and -8 gives 0, while 0, 9 and -9 are refused. `out`
    // is written only on success.
    long i = raw > 0 ? raw - 1 : static_cast<long>(count) + raw;
    if (raw == 0 || i < 0 || static_cast<size_t>(i) >= count) return false;
    out = static_cast<size_t>(i);
    return true;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::ParseObj(const std::string& text, std::string& error) {
    std::vector<Vector3> v, vn;
    std::vector<Vector2> vt;
    auto mesh = std::make_shared<Mesh>();
    // Maps the three numbers of a corner, as written, to its mesh vertex. "1/1/1" used by two
    // faces shares a vertex, while "1/1/1" and "1/1/2" become two, because their normals differ.
    std::map<std::tuple<long, long, long>, std::uint32_t> corners;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number in an error matches
        // the file.
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return nullptr;
        };
        if (tag == "v" || tag == "vn") {
            Vector3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return fail("expected three numbers");
            (tag == "v" ? v : vn).push_back(p);
        } else if (tag == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y)) return fail("expected two numbers");
            vt.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                long iv = 0, it = 0, in2 = 0;
                char slash = 0;
                std::istringstream cs(corner);
                if (!(cs >> iv)) return fail("bad face corner '" + corner + "'");
                // The optional parts stay 0 when left out. In "7//3" the peek sees the second
                // slash, so `it` stays 0 and `in2` becomes 3; "7/2" sets only `it`.
                if (cs >> slash) {
                    if (cs.peek() != '/') cs >> it;
                    if (cs >> slash) cs >> in2;
                }
                auto key = std::make_tuple(iv, it, in2);
                auto found = corners.find(key);
                if (found != corners.end()) {
                    face.push_back(found->second);
                    continue;
                }
                size_t pv = 0, pt = 0, pn = 0;
                // Range checks use the lists read so far, so a face can refer only to data above
                // it in the file. A position is required, while 0 for the other two means none was
                // given.
                if (!ResolveIndex(iv, v.size(), pv)) return fail("vertex index out of range");
                if (it != 0 && !ResolveIndex(it, vt.size(), pt)) return fail("texture index out of range");
                if (in2 != 0 && !ResolveIndex(in2, vn.size(), pn)) return fail("normal index out of range");
                // The three arrays grow together, with zeros for absent data, so this index fits
                // each of them.
                const auto index = static_cast<std::uint32_t>(mesh->positions.size());
                mesh->positions.push_back(v[pv]);
                mesh->uvs.push_back(it != 0 ? vt[pt] : Vector2(0));
                mesh->normals.push_back(in2 != 0 ? vn[pn] : Vector3(0));
                corners.emplace(key, index);
                face.push_back(index);
            }
            if (face.size() < 3) return fail("a face needs three corners");
            // Fans around the first corner: a quad a b c d gives a b c and a c d, and n corners
            // give n - 2 triangles. The winding is kept; the split suits convex faces.
            for (size_t i = 1; i + 1 < face.size(); ++i) {
                mesh->indices.insert(mesh->indices.end(), {face[0], face[i], face[i + 1]});
            }
        }
    }
    return mesh;
}

void RegisterMeshLoader() {
    AssetRegistry::Instance().RegisterLoader<Mesh>(
        [](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const Mesh> {
            std::string text, error;
            if (!ReadRegularFile(s.file, FileCaps::Mesh, text, error)) {
                ctx.Error("cannot open mesh " + s.path + ": " + error);
                return nullptr;
            }
            auto mesh = Mesh::ParseObj(text, error);
            // ParseObj accepts text without faces and leaves `error` empty, so the message is set
            // here. Clearing `mesh` sends this case through the same report as a parse failure.
            if (mesh && mesh->indices.empty()) {
                error = text.empty() ? "the file is empty" : "no faces: the mesh would draw nothing";
                mesh = nullptr;
            }
            if (!mesh) ctx.Error(s.path + ": " + error);
            return mesh;
        });
}

}  // namespace engine
