/*
 * Reads an image's size from the first 24 bytes of a PNG file, after checking its signature.
 */
#include "core/PngInfo.h"

#include <cstdint>
#include <fstream>

namespace soothe {

bool readPngSize(const std::string& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return false;
    auto be = [&](int at) {
        return int(uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3]);
    };
    // The header chunk comes first in a PNG, with big-endian width and height at these offsets.
    width = be(16);
    height = be(20);
    return width > 0 && height > 0;
}

}  // namespace soothe
