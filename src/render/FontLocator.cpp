/*
 * locateFont() stops at the first source that yields a path, and only the fontconfig step runs a
 * real search. A path from the environment is passed on as it is, so a wrong one shows up when the
 * font is loaded. fromFontconfig() builds its own configuration, takes the best match and frees
 * everything before it returns.
 */
#include "render/FontLocator.h"

#include <cstdlib>
#include <filesystem>

#if SOOTHE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace soothe::render {
namespace {

constexpr const char* kFamily = "WenQuanYi Micro Hei";
// Where Debian's fonts-wqy-microhei installs it: asking fontconfig first
// would load its whole configuration and cache, some 15 ms and 6 MB.
constexpr const char* kPackagedFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

#if SOOTHE_HAVE_FONTCONFIG
std::optional<FontFile> fromFontconfig(std::string& err) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        err = "fontconfig could not be initialised";
        return std::nullopt;
    }
    std::optional<FontFile> found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    // Whatever it falls back to must still cover Chinese.
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The file string belongs to `match`, so it is copied into the result before the
            // pattern is destroyed. Without an index property, face 0 is used.
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (!found)
        err = std::string("no font matches \"") + kFamily + "\" (install fonts-wqy-microhei or set SOOTHE_FONT)";
    return found;
}
#endif

}  // namespace

std::optional<FontFile> locateFont(std::string& err) {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SOOTHE_FONT"); env && *env) return FontFile{env, 0};
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined gives false instead of
    // throwing.
    if (std::filesystem::is_regular_file(kPackagedFile, ec)) return FontFile{kPackagedFile, 0};
#if SOOTHE_HAVE_FONTCONFIG
    return fromFontconfig(err);
#else
    err = "no font configured: set SOOTHE_FONT to a TTF/TTC file";
    return std::nullopt;
#endif
}

}  // namespace soothe::render
