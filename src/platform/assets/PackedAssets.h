// The files of assets/ packed into the executable at build time (see cmake/EmbedAssets.cmake),
// so every platform, the web included, reads its resources without a file system.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

struct PackedAsset {
    const char* path;  // relative to assets/, without extension: "Configs/LvDesign"
    const unsigned char* data;
    std::size_t size;

    std::string_view Text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// Every packed file, the font included (as "Fonts/DejaVuSans-Bold" in windowed builds).
std::span<const PackedAsset> PackedAssets();

// Looks one packed file up by its path without extension; nullptr when absent.
const PackedAsset* FindPackedAsset(std::string_view path);
