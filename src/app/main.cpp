// Placeholder entry point until the engine lands.
#include <cstdio>

#include "platform/assets/PackedAssets.h"

int main() {
    std::printf("%zu packed assets\n", PackedAssets().size());
    return 0;
}
