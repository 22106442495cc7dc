// vl_ui_atlas: packs the interface's rasterised art (one PNG per sprite,
// named after it) into one atlas texture and its JSON description. The
// build runs it after rsvg-convert has drawn every SVG of assets/UI/Art.
//
//   vl_ui_atlas OUT_DIR MANIFEST.json SPRITE.png...
//
// Writes OUT_DIR/Atlas.png and OUT_DIR/Atlas.json (see SpriteAtlas.h). The
// manifest gives nine-slice borders by sprite name.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct Picture
{
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

constexpr int cPadding = 2; // texels between sprites, so filtering never bleeds

bool Pack(std::vector<Picture>& pictures, int width, int height, std::vector<stbrp_rect>& rects)
{
    rects.assign(pictures.size(), {});
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        rects[i].id = static_cast<int>(i);
        rects[i].w = pictures[i].width + 2 * cPadding;
        rects[i].h = pictures[i].height + 2 * cPadding;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), width);
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: vl_ui_atlas OUT_DIR MANIFEST.json SPRITE.png...\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    nlohmann::json borders = nlohmann::json::object();
    {
        std::ifstream manifest(argv[2]);
        const nlohmann::json document = nlohmann::json::parse(manifest, nullptr, false);
        if (document.is_discarded())
        {
            std::fprintf(stderr, "vl_ui_atlas: %s is not JSON\n", argv[2]);
            return 1;
        }
        if (document.contains("borders"))
            borders = document["borders"];
    }

    std::vector<Picture> pictures;
    for (int i = 3; i < argc; ++i)
    {
        Picture picture;
        picture.name = std::filesystem::path(argv[i]).stem().string();
        int channels = 0;
        unsigned char* data = stbi_load(argv[i], &picture.width, &picture.height, &channels, 4);
        if (!data)
        {
            std::fprintf(stderr, "vl_ui_atlas: cannot read %s: %s\n", argv[i], stbi_failure_reason());
            return 1;
        }
        picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
        pictures.push_back(std::move(picture));
    }

    int size = 256;
    std::vector<stbrp_rect> rects;
    while (!Pack(pictures, size, size, rects))
    {
        size *= 2;
        if (size > 4096)
        {
            std::fprintf(stderr, "vl_ui_atlas: the art does not fit a 4096 atlas\n");
            return 1;
        }
    }
    // The atlas is held twice while the game runs (its pixels and the GPU's
    // copy): halve the height while everything still fits, as a square
    // power of two often wastes half of it.
    int height = size;
    std::vector<stbrp_rect> shorter;
    while (height > 1 && Pack(pictures, size, height / 2, shorter))
    {
        height /= 2;
        rects = shorter;
    }

    std::vector<unsigned char> atlas(static_cast<std::size_t>(size) * height * 4, 0);
    nlohmann::json sprites = nlohmann::json::object();
    for (const stbrp_rect& rect : rects)
    {
        const Picture& picture = pictures[static_cast<std::size_t>(rect.id)];
        const int x = rect.x + cPadding;
        const int y = rect.y + cPadding;
        for (int row = 0; row < picture.height; ++row)
            std::memcpy(&atlas[(static_cast<std::size_t>(y + row) * size + x) * 4],
                        &picture.rgba[static_cast<std::size_t>(row) * picture.width * 4],
                        static_cast<std::size_t>(picture.width) * 4);
        nlohmann::json entry = {{"x", x}, {"y", y}, {"w", picture.width}, {"h", picture.height}};
        if (borders.contains(picture.name))
            entry["border"] = borders[picture.name];
        sprites[picture.name] = entry;
    }

    std::filesystem::create_directories(outDir);
    const std::string png = (outDir / "Atlas.png").string();
    if (!stbi_write_png(png.c_str(), size, height, 4, atlas.data(), size * 4))
    {
        std::fprintf(stderr, "vl_ui_atlas: cannot write %s\n", png.c_str());
        return 1;
    }
    const nlohmann::json description = {
        {"texture", "Atlas.png"}, {"width", size}, {"height", height}, {"sprites", sprites}};
    std::ofstream json(outDir / "Atlas.json");
    json << description.dump(2) << "\n";
    if (!json)
    {
        std::fprintf(stderr, "vl_ui_atlas: cannot write Atlas.json\n");
        return 1;
    }
    std::printf("vl_ui_atlas: %zu sprites in a %dx%d atlas\n", pictures.size(), size, height);
    return 0;
}
