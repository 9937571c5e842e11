#include "app/Options.h"

#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace soothe {

const char* usageText() {
    return "usage: soothe [--headless --script FILE] [--prefs FILE] [--scene NAME] [--seed N] [--size WxH]\n"
           "              [--host none|desktop|test] [--channel TEXT] [--age N] [--reward true|false]\n"
           "              [--order true|false] [--privacy-url URL] [--store-url URL]\n"
           "              [--data DIR] [--assets DIR] [--check-data]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    if (const char* v = std::getenv("SOOTHE_PRIVACY_URL"); v && *v) o.privacyUrl = v;
    if (const char* v = std::getenv("SOOTHE_STORE_URL"); v && *v) o.storeUrl = v;
#ifdef SOOTHE_DATA_DIR
    o.dataDir = SOOTHE_DATA_DIR;
#endif
#ifdef SOOTHE_ASSET_DIR
    o.assetDir = SOOTHE_ASSET_DIR;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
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
        auto integer = [&](auto& out, long long min, long long max) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            const long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || n < min || n > max) {
                error = std::string(a) + " takes a whole number, not \"" + v + "\"";
                return false;
            }
            out = std::remove_reference_t<decltype(out)>(n);
            return true;
        };
        bool ok = true;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--check-data")
            o.checkData = true;
        else if (a == "--script")
            ok = value(o.script);
        else if (a == "--prefs")
            ok = value(o.prefs);
        else if (a == "--scene")
            ok = value(o.scene);
        else if (a == "--data")
            ok = value(o.dataDir);
        else if (a == "--assets")
            ok = value(o.assetDir);
        else if (a == "--channel")
            ok = value(o.channel);
        else if (a == "--privacy-url")
            ok = value(o.privacyUrl);
        else if (a == "--store-url")
            ok = value(o.storeUrl);
        else if (a == "--seed") {
            long long s = 0;
            ok = integer(s, 0, INT64_MAX);
            o.seed = uint64_t(s);
        } else if (a == "--age")
            ok = integer(o.age, INT32_MIN, INT32_MAX);
        else if (a == "--reward")
            ok = boolean(o.reward);
        else if (a == "--order")
            ok = boolean(o.order);
        else if (a == "--host") {
            ok = value(o.host);
            if (ok && o.host != "none" && o.host != "desktop" && o.host != "test") {
                error = "--host takes none, desktop or test, not \"" + o.host + "\"";
                ok = false;
            }
        } else if (a == "--size") {
            std::string v;
            ok = value(v);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (ok && (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 16 || h < 16 ||
                       w > 16384 || h > 16384)) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1920x1080, not \"" + v + "\"";
                ok = false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument \"" + std::string(a) + "\"";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if (o.headless && o.script.empty() && !o.checkData) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return o;
}

}  // namespace soothe
