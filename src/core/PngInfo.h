#pragma once
#include <string>
namespace soothe {
// Width and height from a PNG header, without decoding the pixels.
bool readPngSize(const std::string& file, int& width, int& height);
}  // namespace soothe
