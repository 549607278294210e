/*
 * Finds a packed file by a linear, case-sensitive scan that skips null paths.
 */
#include "platform/assets/PackedAssets.h"

const PackedAsset* FindPackedAsset(std::string_view path) {
    for (const PackedAsset& asset : PackedAssets()) {
        if (asset.path != nullptr && path == asset.path) return &asset;
    }
    return nullptr;
}
