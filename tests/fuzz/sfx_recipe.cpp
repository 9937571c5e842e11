// Sound recipes (sounds/*.sfx) read by the sound tool's parser.
#include "FuzzSupport.h"
#include "sfxgen/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)sfxgen::parseRecipe({reinterpret_cast<const char*>(data), size});
    } catch (const sfxgen::RecipeError& e) {
        if (e.line() < 0) soothe::fuzz::broken(std::string("error on line ") + std::to_string(e.line()));
    }
    return 0;
}
