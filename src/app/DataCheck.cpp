/*
 * Loads scene and template files through a real engine and turns whatever fails into tab-separated
 * error lines and an exit code of 1. Each file goes through one wrapper that counts it and catches
 * its exceptions, so a broken file does not stop the rest. Inside it the raw JSON is searched for
 * bad addresses and binding numbers, then SceneLoader builds the nodes, and TextCheck walks the
 * built tree where its texts matter. Address and text findings gather across all files and are
 * printed and added to the total only after both folders are done.
 */
#include "app/DataCheck.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Run.h"
#include "app/TextCheck.h"
#include "core/Engine.h"
#include "core/SceneLoader.h"
#include "core/WebAddress.h"

namespace fs = std::filesystem;

namespace soothe {

namespace {
// Fields that hold an address or the start of one (storeHost, privacyUrl...).
bool addressField(const std::string& name) {
    // The match is by ending and case, and something must stand before the ending: "storeHost"
    // counts, a field named just "Host" does not.
    for (std::string_view end : {"Host", "Url", "URL"})
        if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) return true;
    return false;
}

// Actions whose number picks the n-th entry of a list, counting from 1.
bool countsFromOne(const std::string& action) {
    // Compared exactly with the action in the data, so an entry here must be spelled just as the
    // data spells it.
    static const char* const kActions[] = {"ToppinSelect",          "Selection",           "FidgetSelection",
                                           "PressingitemSelection", "SquishBallSelection", "CryonColorSelection",
                                           "SlimeColorSeletion",    "JellyColorSeletion"};
    return std::any_of(std::begin(kActions), std::end(kActions), [&](const char* a) { return action == a; });
}

// Scene data may carry addresses the game opens: they follow the links' rule.
// A binding's number must be one its action can pick.
void checkFields(const std::string& file, const Json& j, std::vector<std::string>& errors) {
    if (j.is_object()) {
        // The order of these tests matters: both fields must be found before they are
        // dereferenced, and their types known before get reads them. An arg of 0 or -1 is
        // reported; a missing or fractional one passes here.
        if (const auto a = j.find("action"), n = j.find("arg");
            a != j.end() && n != j.end() && a->is_string() && n->is_number_integer() &&
            countsFromOne(a->get<std::string>()) && n->get<int64_t>() < 1)
            errors.push_back(file + ": action \"" + a->get<std::string>() + "\" with " + n->dump() +
                             ": its entries count from 1");
        for (auto& [k, v] : j.items()) {
            if (std::string why; v.is_string() && addressField(k) && !webAddress(v.get<std::string>(), why))
                errors.push_back(file + ": field \"" + k + "\": \"" + v.get<std::string>() +
                                 "\" cannot be opened: " + why);
            // Goes into every value, so nested objects are covered at any depth; a string or
            // number matches neither branch and ends the descent.
            checkFields(file, v, errors);
        }
    } else if (j.is_array()) {
        for (const Json& v : j) checkFields(file, v, errors);
    }
}
}  // namespace

int checkData(const Options& o, std::ostream& out) {
    EngineConfig cfg = engineConfig(o);
    // Must be cleared before the engine is constructed from cfg.
    cfg.prefs = nullptr;
    Engine engine(cfg);
    Resources& res = engine.resources();
    int errors = 0, files = 0;
    auto check = [&](const std::string& file, auto build) {
        ++files;
        try {
            // A throw ends only this file's build. A DataError is printed with its own text alone,
            // while other exceptions get the file's name put in front.
            build();
        } catch (const DataError& e) {
            out << "error\t" << e.what() << "\n";
            ++errors;
        } catch (const std::exception& e) {
            // A fault of ours must still be a reported file, not an ended check.
            out << "error\t" << file << ": " << e.what() << "\n";
            ++errors;
        }
    };
    TextCheck words(res);
    std::vector<std::string> addresses;
    std::error_code ec;
    // Every scene of the build must exist; every scene file must load.
    for (const auto& name : res.buildOrder())
        if (!res.sceneExists(name)) {
            out << "error\t" << res.scenePath(name) << ": in data/build.json but missing\n";
            ++errors;
        }
    const fs::path scenes = fs::path(o.dataDir) / "scenes";
    // With the error code passed in, a missing folder reads as false and is skipped instead of
    // throwing.
    if (fs::is_directory(scenes, ec)) {
        for (auto& e : fs::directory_iterator(scenes, ec)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = e.path().stem().string();
            check(res.scenePath(name), [&] {
                SceneLoader loader(res, engine.registry(), res.scenePath(name));
                // Runs before the build so that its findings are kept even when buildScene throws.
                checkFields(res.scenePath(name), res.sceneFile(name), addresses);
                auto roots = loader.buildScene(res.sceneFile(name));
                // Scenes a player reaches speak both languages; test scenes may not.
                const auto& order = res.buildOrder();
                // Leaves only this lambda: a scene outside the build order has still been loaded
                // and had its fields checked.
                if (std::find(order.begin(), order.end(), name) == order.end()) return;
                std::vector<SceneNode*> raw;
                // Borrowed pointers; roots keeps the nodes alive until checkTree is done.
                for (auto& r : roots) raw.push_back(r.get());
                words.checkTree(res.scenePath(name), raw);
            });
        }
    }
    const fs::path templates = fs::path(o.dataDir) / "templates";
    if (fs::is_directory(templates, ec)) {
        for (auto& e : fs::recursive_directory_iterator(templates, ec)) {
            if (e.path().extension() != ".json") continue;
            // Templates are named by their path below the folder, with forward slashes and no
            // extension: templates/a/b.json becomes "a/b".
            std::string path = fs::relative(e.path(), templates, ec).replace_extension().generic_string();
            check(res.templatePath(path), [&] {
                SceneLoader loader(res, engine.registry(), res.templatePath(path));
                checkFields(res.templatePath(path), res.templateFile(path), addresses);
                auto root = loader.buildTemplate(res.templateFile(path));
                if (!hostScreen(path)) words.checkTree(res.templatePath(path), {root.get()});
            });
        }
    }
    for (const auto& e : words.errors()) out << "error\t" << e << "\n";
    for (const auto& e : addresses) out << "error\t" << e << "\n";
    // Counts findings, so one file with two bad addresses adds two.
    errors += int(words.errors().size() + addresses.size());
    out << (errors ? "error\t" : "info\t") << "checked " << files << " scene and template files, " << errors
        << " with errors\n";
    return errors ? 1 : 0;
}

}  // namespace soothe
