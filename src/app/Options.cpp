/*
 * Builds one Options in layers, a later one replacing an earlier: the defaults in the struct, then
 * the environment and the build's folders, then the flags from left to right. Small lambdas share
 * the loop index, take a flag's value and set the error text. The first bad argument ends the
 * parse with no options. Checks that need the final values, such as the two addresses and the
 * script of a headless run, wait until the loop is done.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "core/WebAddress.h"

namespace soothe {

// Adjacent literals join into one static string, so the caller has nothing to free.
const char* usageText() {
    return "usage: soothe [--headless --script FILE] [--prefs FILE] [--scene NAME] [--seed N] [--size WxH]\n"
           "              [--host none|desktop|test] [--channel TEXT] [--age N] [--reward true|false]\n"
           "              [--order true|false] [--privacy-url URL] [--store-url URL]\n"
           "              [--data DIR] [--assets DIR] [--check-data]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // A variable set to nothing counts as unset and keeps the default. The address is judged only
    // after the loop, so a bad one here does no harm when a flag replaces it.
    if (const char* v = std::getenv("SOOTHE_PRIVACY_URL"); v && *v) o.privacyUrl = v;
    if (const char* v = std::getenv("SOOTHE_STORE_URL"); v && *v) o.storeUrl = v;
#ifdef SOOTHE_DATA_DIR
    o.dataDir = SOOTHE_DATA_DIR;
#endif
#ifdef SOOTHE_ASSET_DIR
    o.assetDir = SOOTHE_ASSET_DIR;
#endif
    // Starts at 1 because argv[0] is the program. A repeated flag overwrites: "--seed 1 --seed 2"
    // leaves 2.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Moves the loop's own index past the value. The next word is taken even when it
            // starts with a dash, which is what lets "--age -3" through.
            out = argv[++i];
            return true;
        };
        // Names of files, folders and scenes: an empty one is a mistake, not "the default".
        auto name = [&](std::string& out) {
            if (!value(out)) return false;
            if (out.empty()) {
                error = std::string(a) + " needs a non-empty value";
                return false;
            }
            return true;
        };
        auto boolean = [&](bool& out) {
            std::string v;
            if (!value(v)) return false;
            if (v != "true" && v != "false") {
                error = std::string(a) + " takes true or false, not \"" + v + "\"";
                return false;
            }
            out = v == "true";
            return true;
        };
        // Whole numbers in the range of `out`; overflow is refused, not clamped.
        auto integer = [&](auto& out) {
            std::string v;
            if (!value(v)) return false;
            const char* end = v.data() + v.size();
            // from_chars stops at the first character it cannot use, so "12x" parses 12 but leaves
            // p short of the end and is refused. The type of `out` sets the range: 3000000000 fits
            // the seed, not the age, and a minus sign is refused for the unsigned seed.
            auto [p, ec] = std::from_chars(v.data(), end, out);
            if (v.empty() || ec != std::errc() || p != end) {
                error = std::string(a) + " takes a whole number, not \"" + v + "\"";
                return false;
            }
            return true;
        };
        bool ok = true;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--check-data")
            o.checkData = true;
        else if (a == "--script")
            ok = name(o.script);
        else if (a == "--prefs")
            ok = name(o.prefs);
        else if (a == "--scene")
            ok = name(o.scene);
        else if (a == "--data")
            ok = name(o.dataDir);
        else if (a == "--assets")
            ok = name(o.assetDir);
        else if (a == "--channel")
            ok = value(o.channel);
        else if (a == "--privacy-url")
            ok = value(o.privacyUrl);
        else if (a == "--store-url")
            ok = value(o.storeUrl);
        else if (a == "--seed")
            ok = integer(o.seed);
        else if (a == "--age")
            ok = integer(o.age);
        else if (a == "--reward")
            ok = boolean(o.reward);
        else if (a == "--order")
            ok = boolean(o.order);
        else if (a == "--host") {
            // value() lets an empty word by, but the list of names below refuses it.
            ok = value(o.host);
            if (ok && o.host != "none" && o.host != "desktop" && o.host != "test") {
                error = "--host takes none, desktop or test, not \"" + o.host + "\"";
                ok = false;
            }
        } else if (a == "--size") {
            std::string v;
            ok = value(v);
            // from_chars, not sscanf: digits beyond int are refused instead of undefined.
            int w = 0, h = 0;
            const char* end = v.data() + v.size();
            const auto rw = std::from_chars(v.data(), end, w);
            // For "1920x1080" the first number stops at the 'x' and the second must reach the end.
            // The test against `end` comes before the read of *rw.ptr, as "1920" alone leaves
            // nothing to read.
            bool good = rw.ec == std::errc() && rw.ptr != end && *rw.ptr == 'x';
            if (good) {
                const auto rh = std::from_chars(rw.ptr + 1, end, h);
                good = rh.ec == std::errc() && rh.ptr == end;
            }
            // Both sides may be 16 to 16384 inclusive. Testing `ok` first keeps the "needs a
            // value" message when the size is missing.
            if (ok && (!good || w < 16 || h < 16 || w > 16384 || h > 16384)) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1920x1080, not \"" + v + "\"";
                ok = false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--help" || a == "-h") {
            // No options with an empty error sets a request for help apart from a bad argument.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument \"" + std::string(a) + "\"";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Addresses from the environment and the flags alike.
    for (auto [what, url] : {std::pair{"the privacy address", &o.privacyUrl}, {"the store address", &o.storeUrl}})
        if (std::string why; !webAddress(*url, why)) {
            error = std::string(what) + " \"" + *url + "\" cannot be opened: " + why;
            return std::nullopt;
        }
    // name() refuses an empty script, so empty here means --script was not given. A data check
    // needs none.
    if (o.headless && o.script.empty() && !o.checkData) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return o;
}

}  // namespace soothe
