#pragma once
// Which art tier a screen takes. The art is made for a 1080p view; a view
// with over a quarter more pixels per world unit (1440p phones, 4K) would
// blur it, and takes the 2x tier.

#include "core/Assets.h"
#include "core/ScreenFit.h"

namespace soothe::render {

inline int artTier(int width, int height) {
    const float perUnit = float(height) / (2.0f * fitView(5.0f, width, height).halfHeight);
    return perUnit > 1.25f * kPixelsPerUnit ? 2 : 1;
}

}  // namespace soothe::render
