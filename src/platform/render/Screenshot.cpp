/*
 * Saves what is on screen as a picture file: the bound framebuffer is read back as RGBA, copied
 * into a packed RGB buffer with its rows reversed, and encoded as a PNG by stb_image_write.
 */
#include "platform/render/Screenshot.h"

#include <cstdint>
#include <vector>

#include "engine/Debug.h"
#include "platform/render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool WriteFramebufferPng(const std::string& path, int width, int height) {
    // Tested before the casts to size_t below, where a negative size would turn into a huge one.
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screenshot: nothing to read (" + std::to_string(width) + "x" +
                        std::to_string(height) + ")");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; PNG's is the top. Alpha is dropped: the screen is opaque.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> rgb(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 is taken from source row 2, row 1 from row 1 and row 2 from
        // row 0.
        const uint8_t* src =
            pixels.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Zero is stb's failure result; the last argument is the distance in bytes between rows, here
    // without padding.
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), static_cast<int>(rowBytes)) == 0) {
        Debug::LogError("Screenshot: cannot write " + path);
        return false;
    }
    Debug::Log("Screenshot: wrote " + path + " (" + std::to_string(width) + "x" + std::to_string(height) +
               ")");
    return true;
}
