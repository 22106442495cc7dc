// glTF 2.0 through tinygltf (Debian ships its implementation as a shared
// library). Everything tinygltf would touch outside the bytes it is handed
// goes through the file callbacks below, which only read files below the
// glTF's own folder, so content cannot reach the rest of the disk, and which
// never expand paths the way a shell would.
#include "engine/render/GltfFile.h"

#include "engine/render/Color.h"

#include "engine/resource/ResourcePath.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_set>

namespace Engine::GltfFile
{
namespace
{
// One of these is made for each call of the public Read, and tinygltf hands it back to every file
// callback through its untyped user pointer. It carries the limits in and the first refusal out.
struct FileAccess
{
    std::string folder; // every file read must lie below it
    // Applies to each file on its own, not to the sum of the files a glTF names.
    std::size_t maxBytes = 0;
    std::string refused; // the first uri refused, for the message
};

// The part of a joined path below the glTF's folder, or empty when the path
// is not below it (tinygltf also tries the working directory: never allowed).
std::string_view BelowFolder(const std::string& path, const FileAccess& access)
{
    // The slash belongs to the comparison: with the folder "assets/a", the path "assets/ab/x.bin"
    // starts with the same letters but not with "assets/a/", so it counts as outside. A path as
    // short as the prefix names no file and is turned away too.
    const std::string prefix = access.folder + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return {};
    // The view points into the caller's string, so it may be used only while that path is alive.
    return std::string_view(path).substr(prefix.size());
}

// A link inside the folder must not lead out of it either.
bool ResolvesBelow(const std::string& path, const std::string& folder)
{
    std::error_code error;
    // weakly_canonical follows links in the part of the path that exists and accepts a missing
    // tail, so a file that is not there does not count as an error at this step.
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    // With the base /a/m, the file /a/m/tex/x.bin gives tex/x.bin and passes, while /a/x.bin gives
    // ../x.bin and fails. The first path element is compared whole, so a file whose name merely
    // starts with two dots still passes.
    const std::filesystem::path inside = real.lexically_relative(base);
    return !inside.empty() && *inside.begin() != "..";
}

// The gate both FileExists and ReadWholeFile go through. The two checks on the text of the path
// come first, so the disk is asked about links only for a path that already looks right.
bool Allowed(const std::string& path, FileAccess& access)
{
    const std::string_view relative = BelowFolder(path, access);
    if (!relative.empty() && IsSafeResourcePath(relative) && ResolvesBelow(path, access.folder))
        return true;
    // Only a path that starts with the glTF's folder is noted, because tinygltf's tries in other
    // places are no fault of the file. With the folder "assets/a", "assets/a/../x.bin" is noted as
    // "../x.bin". Once noted, the public Read fails even if tinygltf could go on.
    if (access.refused.empty() && path.compare(0, access.folder.size(), access.folder) == 0)
        access.refused = path.size() > access.folder.size() ? path.substr(access.folder.size() + 1) : path;
    return false;
}

// A path that is not allowed looks the same to tinygltf as a missing file. Directories and paths
// that cannot be queried also give false.
bool FileExists(const std::string& path, void* user)
{
    auto& access = *static_cast<FileAccess*>(user);
    std::error_code error;
    return Allowed(path, access) && std::filesystem::is_regular_file(path, error);
}

std::string ExpandFilePath(const std::string& path, void*)
{
    return path;
}

// Asks Allowed again instead of counting on an earlier FileExists call. On failure it returns
// false with the reason in err, which tinygltf can pass on in its own message.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    auto& access = *static_cast<FileAccess*>(user);
    if (!Allowed(path, access))
    {
        *err = "not below the glTF's folder";
        return false;
    }
    std::error_code error;
    // The size is checked before the buffer is resized, so an oversized file costs no memory.
    const auto size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest value of its type, which would also pass for "too
    // large". The message therefore looks at the error first.
    if (error || size > access.maxBytes)
    {
        *err = error ? error.message() : fmt::format("larger than {} bytes", access.maxBytes);
        return false;
    }
    std::ifstream stream(path, std::ios::binary);
    out->resize(static_cast<std::size_t>(size));
    // A read that gets fewer bytes than asked for fails the stream, so a file that shrank since
    // its size was taken is reported and not handed over half filled. A file that could not be
    // opened ends up here as well.
    if (!stream.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size)))
    {
        *err = "cannot read the file";
        return false;
    }
    return true;
}

// Fills the write slot of the callback table; it fails on every call, so nothing is written
// through it.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    *err = "writing is not supported";
    return false;
}

// Images are not used (materials are the engine's own): keep them undecoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*)
{
    // True tells tinygltf the image was dealt with; false would make the whole load fail.
    return true;
}

// The size in bytes of one component. Zero stands for a type not listed, which the accessor Read
// turns into a Failure before anything is read with it.
std::size_t ComponentSize(int componentType)
{
    switch (componentType)
    {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Matrix types fall to the default and give 0, so the accessor Read refuses them like an unknown
// type.
int ComponentCount(int type)
{
    switch (type)
    {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    default:
        return 0;
    }
}

// Thrown by the helpers and by Collector, and turned into the error text at the end of the public
// Read. It does not derive from std::exception, so a handler for that type does not catch it.
struct Failure
{
    std::string message;
};

// An accessor's elements, checked to lie inside its buffer.
struct Elements
{
    // Points into the model's buffer and owns nothing, so the model must outlive it. It stays null
    // when count is 0.
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; larger than the element itself
    // when attributes are interleaved.
    std::size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    // Does no range check: element must be below count and component below components. Values
    // wider than a byte are copied out with memcpy because the file's bytes need not be aligned
    // for their type.
    float Component(std::size_t element, int component) const
    {
        const std::uint8_t* p = data + element * stride + ComponentSize(componentType) * component;
        switch (componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
        {
            float value;
            std::memcpy(&value, p, 4);
            return value;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *p / 255.0f : float(*p);
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        {
            const auto v = static_cast<std::int8_t>(*p);
            // A signed byte reaches one step further down than up: -128 / 127 is about -1.008, so
            // it is clamped to -1. The 16-bit case below does the same for -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : float(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            // The normalized flag has no effect here, and a float cannot hold every whole number
            // above 16777216, which is why indices are read through Index instead.
            return float(v);
        }
        default:
            return 0.0f;
        }
    }

    // Keeps all 32 bits of an index, where Component would round large ones. As there, element
    // must be below count.
    std::uint32_t Index(std::size_t element) const
    {
        const std::uint8_t* p = data + element * stride;
        switch (componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        // Reads four bytes whatever the type is, so the caller must have refused signed and float
        // components first, as Primitive does. That leaves only unsigned int for this case.
        default:
        {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }
};

// Follows an accessor to its buffer view and on to its buffer, throwing a Failure at the first
// link that does not hold. The `what` text only names the attribute in the message. The result
// points into the model.
Elements Read(const tinygltf::Model& model, int index, const char* what)
{
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        throw Failure{fmt::format("{}: accessor {} does not exist", what, index)};
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor keeps replacement values in a separate place; reading only its base data
    // would give wrong elements without any sign of it.
    if (accessor.sparse.isSparse)
        throw Failure{fmt::format("{}: sparse accessors are not supported", what)};
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
        throw Failure{fmt::format("{}: accessor {} has no buffer view", what, index)};
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        throw Failure{fmt::format("{}: buffer view {} names no buffer", what, accessor.bufferView)};
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;

    Elements elements;
    elements.componentType = accessor.componentType;
    elements.components = ComponentCount(accessor.type);
    elements.normalized = accessor.normalized;
    elements.count = accessor.count;
    const std::size_t componentSize = ComponentSize(accessor.componentType);
    if (componentSize == 0 || elements.components == 0)
        throw Failure{fmt::format("{}: accessor {} has an unknown element type", what, index)};
    const std::size_t elementSize = componentSize * static_cast<std::size_t>(elements.components);
    // A stride of 0 means the elements are packed: a vec3 of floats then steps 3 * 4 = 12 bytes.
    elements.stride = view.byteStride != 0 ? view.byteStride : elementSize;
    if (elements.stride < elementSize)
        throw Failure{fmt::format("{}: accessor {} has a stride shorter than its element", what, index)};

    // Every byte read must lie inside the view and the view inside the
    // buffer; sizes come from the file, so check without overflowing.
    const std::size_t viewEnd = view.byteOffset + view.byteLength;
    if (viewEnd < view.byteOffset || viewEnd > buffer.size())
        throw Failure{fmt::format("{}: buffer view {} runs past its buffer (truncated file?)", what,
                                  accessor.bufferView)};
    // Must come before the range check, where count - 1 would wrap around to a huge number.
    if (elements.count == 0)
        return elements;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The largest factor that can be multiplied by the stride without wrapping. The stride is not
    // 0 here, since it is at least the element size.
    const std::size_t most = std::numeric_limits<std::size_t>::max() / elements.stride;
    // The last element needs only its own size, not a whole stride: three positions of 12 bytes at
    // stride 32 end 2 * 32 + 12 = 76 bytes after the start, not 96.
    if (start < view.byteOffset || elements.count - 1 > most ||
        start + (elements.count - 1) * elements.stride + elementSize > viewEnd ||
        start + (elements.count - 1) * elements.stride < start)
        throw Failure{
            fmt::format("{}: accessor {} runs past its buffer view (truncated file?)", what, index)};
    elements.data = buffer.data() + start;
    return elements;
}

// Values from the file, checked to fit a float (converting a larger double
// is undefined).
float ToFloat(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw Failure{"a number does not fit a float"};
    return static_cast<float>(value);
}

// The node's transform relative to its parent. A full matrix wins over the separate parts;
// otherwise they combine as translation * rotation * scale, so scale acts first. A part that is
// absent changes nothing, and a node with none gives the identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node)
{
    // The results are thrown away: this pass only makes a bad number fail here, so the plain
    // conversions to float below need no checks of their own.
    for (const std::vector<double>* values : {&node.matrix, &node.translation, &node.rotation, &node.scale})
        for (double value : *values)
            ToFloat(value);
    if (node.matrix.size() == 16)
    {
        // glTF and glm both store matrices column by column, so the sixteen numbers can be copied
        // without transposing.
        glm::dmat4 m;
        std::memcpy(glm::value_ptr(m), node.matrix.data(), sizeof(double) * 16);
        return glm::mat4(m);
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF writes a quaternion as x, y, z, w, while this glm constructor takes w first: [0, 0, 0,
    // 1] becomes quat(1, 0, 0, 0), no rotation.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]),
                                      float(node.rotation[1]), float(node.rotation[2])));
    if (node.scale.size() == 3)
        m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Flattens the node tree into one mesh: Node walks it and bakes each transform into the vertices,
// Primitive appends to the shared arrays, and Build hands them over. It keeps references to the
// model and the limits, so both must outlive it.
class Collector
{
public:
    Collector(const tinygltf::Model& model, const GltfLimits& limits) : mModel(model), mLimits(limits) {}

    // The parent matrix leads from the parent's space to the scene; roots get the identity and
    // depth 0. The visited set is shared by all roots, so a node listed twice or placed under two
    // parents is refused just like a loop.
    void Node(int index, const glm::mat4& parent, int depth)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= mModel.nodes.size())
            throw Failure{fmt::format("node {} does not exist", index)};
        // Nodes form a tree; a file that loops them must not recurse forever.
        if (depth > 64 || !mVisited.insert(index).second)
            throw Failure{fmt::format("node {} is reached twice (the node tree loops)", index)};
        const tinygltf::Node& node = mModel.nodes[static_cast<std::size_t>(index)];
        const glm::mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0)
        {
            if (static_cast<std::size_t>(node.mesh) >= mModel.meshes.size())
                throw Failure{fmt::format("node {} names mesh {}, which does not exist", index, node.mesh)};
            // A mesh named by two nodes is added twice, each time with that node's transform, and
            // both copies count towards the limits.
            for (const tinygltf::Primitive& primitive :
                 mModel.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                Primitive(primitive, world);
        }
        for (int child : node.children)
            Node(child, world, depth + 1);
    }

    // Call it once, after the last Node: it moves the arrays out. A scene that holds only empty
    // nodes has no indices and fails here.
    MeshPtr Build(const std::string& name)
    {
        if (mIndices.empty())
            throw Failure{"no triangles in the default scene"};
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetData(std::move(mVertices), std::move(mIndices), std::move(mSubMeshes));
        return mesh;
    }

private:
    // Adds one primitive as one submesh. It may throw after some vertices were added; the public
    // Read then drops the whole collector, so no half-built mesh gets out.
    void Primitive(const tinygltf::Primitive& primitive, const glm::mat4& world)
    {
        // -1 is tinygltf's value for a mode that was not set; glTF's default is triangles.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            throw Failure{fmt::format("primitive mode {} is not triangles", primitive.mode)};
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end())
            throw Failure{"a primitive without POSITION"};
        const Elements positions = Read(mModel, position->second, "POSITION");
        if (positions.components != 3)
            throw Failure{"POSITION is not a vec3"};
        // An attribute that is absent gives nullopt, while one that is present but unfit is an
        // error. More components than asked for are fine, so COLOR_0 may be a vec3 or a vec4.
        const auto attribute = [&](const char* name, int components) -> std::optional<Elements>
        {
            const auto found = primitive.attributes.find(name);
            if (found == primitive.attributes.end())
                return std::nullopt;
            Elements elements = Read(mModel, found->second, name);
            // The counts must agree because the vertex loop reads every attribute with the index
            // of the position.
            if (elements.components < components || elements.count != positions.count)
                throw Failure{fmt::format("{} does not match POSITION", name)};
            return elements;
        };
        const std::optional<Elements> normals = attribute("NORMAL", 3);
        const std::optional<Elements> uvs = attribute("TEXCOORD_0", 2);
        const std::optional<Elements> colors = attribute("COLOR_0", 3);

        if (mVertices.size() + positions.count > mLimits.maxVertices)
            throw Failure{fmt::format("more than {} vertices", mLimits.maxVertices)};

        Color base = Color::White();
        if (primitive.material >= 0 && static_cast<std::size_t>(primitive.material) < mModel.materials.size())
        {
            const std::vector<double>& f = mModel.materials[static_cast<std::size_t>(primitive.material)]
                                               .pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                base = Color(ToFloat(f[0]), ToFloat(f[1]), ToFloat(f[2]), ToFloat(f[3]));
        }

        // glTF is right-handed: mirroring x makes it ours.
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        // The mirror is applied after the node transforms, so a point that ends up at (1, 2, 3) in
        // the file's scene is stored as (-1, 2, 3).
        const glm::mat4 toWorld = mirror * world;
        // The inverse transpose keeps normals at right angles to a surface that is scaled
        // unevenly. With x scaled by 2 and mirrored, the normal (1, 1, 0) becomes (-0.5, 1, 0),
        // still perpendicular to the edge (1, -1, 0), which becomes (-2, -1, 0).
        const glm::mat3 toNormal = glm::transpose(glm::inverse(glm::mat3(toWorld)));
        // Indices in the file count from 0 in each primitive. With 100 vertices already stored,
        // index 2 must become 102.
        const auto first = static_cast<std::uint32_t>(mVertices.size());
        for (std::size_t i = 0; i < positions.count; ++i)
        {
            Vertex v;
            v.position = glm::vec3(toWorld * glm::vec4(positions.Component(i, 0), positions.Component(i, 1),
                                                       positions.Component(i, 2), 1.0f));
            if (normals)
            {
                const glm::vec3 n = toNormal * glm::vec3(normals->Component(i, 0), normals->Component(i, 1),
                                                         normals->Component(i, 2));
                const float length = glm::length(n);
                // A zero normal, or a transform that flattens an axis and so has no inverse, would
                // give a useless direction; such a vertex gets straight up instead.
                v.normal = length > 1e-8f && std::isfinite(length) ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
            }
            if (uvs)
                v.uv = {uvs->Component(i, 0), uvs->Component(i, 1)};
            Color color = base;
            if (colors)
                color = Color(colors->Component(i, 0), colors->Component(i, 1), colors->Component(i, 2),
                              colors->components == 4 ? colors->Component(i, 3) : 1.0f);
            v.color = color.ToRgba8();
            mVertices.push_back(v);
        }

        SubMesh sub;
        sub.indexStart = static_cast<std::uint32_t>(mIndices.size());
        std::vector<std::uint32_t> triangle;
        if (primitive.indices >= 0)
        {
            const Elements indices = Read(mModel, primitive.indices, "indices");
            if (indices.components != 1 || indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
                indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT)
                throw Failure{"indices are not unsigned integers"};
            if (mIndices.size() + indices.count > mLimits.maxIndices)
                throw Failure{fmt::format("more than {} indices", mLimits.maxIndices)};
            // Indices left over after the last full triangle are ignored: with 7 of them, i takes
            // 0 and 3, and the seventh is not used.
            for (std::size_t i = 0; i + 2 < indices.count; i += 3)
            {
                const std::uint32_t a = indices.Index(i), b = indices.Index(i + 1), c = indices.Index(i + 2);
                // Compared before `first` is added and against this primitive's own count, since a
                // larger index could otherwise land on the vertices of another primitive.
                if (a >= positions.count || b >= positions.count || c >= positions.count)
                    throw Failure{"an index points past the vertices"};
                // The mirror flips the winding: swap two corners back.
                mIndices.insert(mIndices.end(), {first + a, first + c, first + b});
            }
        }
        else
        {
            if (mIndices.size() + positions.count > mLimits.maxIndices)
                throw Failure{fmt::format("more than {} indices", mLimits.maxIndices)};
            // Without indices, each three positions in a row form a triangle. The first is stored
            // as 0, 2, 1, with the same swap as above.
            for (std::uint32_t i = 0; i + 2 < positions.count; i += 3)
                mIndices.insert(mIndices.end(), {first + i, first + i + 2, first + i + 1});
        }
        sub.indexCount = static_cast<std::uint32_t>(mIndices.size()) - sub.indexStart;
        mSubMeshes.push_back(sub);
    }

    const tinygltf::Model& mModel;
    const GltfLimits& mLimits;
    std::unordered_set<int> mVisited;
    std::vector<Vertex> mVertices;
    std::vector<std::uint32_t> mIndices;
    std::vector<SubMesh> mSubMeshes;
};
} // namespace

// Works in three stages: check the size, let tinygltf parse the bytes and fetch the buffers they
// name, then collect the triangles. The failures handled here return null with the reason in
// error; success leaves error as it was.
MeshPtr Read(std::span<const std::uint8_t> bytes, const std::string& name, const std::string& folder,
             std::string& error, const GltfLimits& limits)
{
    if (bytes.size() > limits.maxFileBytes)
    {
        error = fmt::format("{}: larger than {} bytes", name, limits.maxFileBytes);
        return nullptr;
    }
    if (bytes.empty())
    {
        error = name + ": the file is empty";
        return nullptr;
    }
    // The loader keeps a plain pointer to this, so it must stay alive until loading is done.
    FileAccess access{folder, limits.maxFileBytes, {}};
    tinygltf::TinyGLTF loader;
    // The table is filled by position, so the order must follow tinygltf's own struct.
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool loaded = false;
    try
    {
        // The form is told by the four bytes a binary glTF starts with, not by the file's name.
        // The length test keeps the comparison inside a shorter input.
        const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        if (binary)
            loaded = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                 static_cast<unsigned int>(bytes.size()), folder);
        else
            loaded =
                loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()), folder);
    }
    catch (const std::exception& exception)
    {
        err = exception.what();
        loaded = false;
    }
    // Looked at before the load result, since tinygltf sees a refusal only as a file it could not
    // find, and this message gives the real cause.
    if (!access.refused.empty())
    {
        error = fmt::format("{}: the uri \"{}\" leaves the glTF's folder (only relative paths below it, "
                            "without \"..\", may be named)",
                            name, access.refused);
        return nullptr;
    }
    if (!loaded)
    {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        error =
            fmt::format("{}: not a readable glTF 2.0 file: {}", name, err.empty() ? "unknown error" : err);
        return nullptr;
    }
    try
    {
        Collector collector(model, limits);
        if (!model.scenes.empty())
        {
            // tinygltf leaves the default scene at -1 when the file names none; the first scene is
            // used then.
            const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
            if (static_cast<std::size_t>(scene) >= model.scenes.size())
                throw Failure{fmt::format("the default scene {} does not exist", scene)};
            for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes)
                collector.Node(node, glm::mat4(1.0f), 0);
        }
        else
        {
            // No scene: every root node.
            std::vector<bool> isChild(model.nodes.size(), false);
            // Child numbers out of range are skipped here and reported by Node if the walk reaches
            // them. If nodes 0 and 1 name each other, neither is a root, nothing is collected, and
            // Build fails for lack of triangles.
            for (const tinygltf::Node& node : model.nodes)
                for (int child : node.children)
                    if (child >= 0 && static_cast<std::size_t>(child) < isChild.size())
                        isChild[static_cast<std::size_t>(child)] = true;
            for (std::size_t i = 0; i < model.nodes.size(); ++i)
                if (!isChild[i])
                    collector.Node(static_cast<int>(i), glm::mat4(1.0f), 0);
        }
        return collector.Build(name);
    }
    catch (const Failure& failure)
    {
        error = fmt::format("{}: {}", name, failure.message);
        return nullptr;
    }
}

} // namespace Engine::GltfFile
