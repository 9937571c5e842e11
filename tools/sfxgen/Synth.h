#pragma once
// Renders a recipe to mono samples at kSampleRate: layers mixed, optional
// whole-clip low-pass, fades so the clip starts and ends at silence, then
// scaled so its peak sits at the recipe's level.

#include <stdexcept>
#include <vector>

#include "sfxgen/Recipe.h"

namespace sfxgen {

struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double clipSeconds(const Recipe& recipe);
std::vector<float> render(const Recipe& recipe);  // throws RenderError

}  // namespace sfxgen
