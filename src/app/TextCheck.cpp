/*
 * Collects problems with the game's tables and labels as messages in one list, carrying on after a
 * problem so that one pass shows them together. The constructor checks links and haptics on the
 * spot and keeps the two language tables in tables_; each checkTree call then holds the keys and
 * labels of built nodes against them, adding to the same list.
 */
#include "app/TextCheck.h"

#include <algorithm>

#include "core/HapticCues.h"
#include "core/Resources.h"
#include "core/SceneNode.h"
#include "core/Visual.h"
#include "core/WebAddress.h"
#include "shell/LocalizationManager.h"
#include "shell/LocalizationText.h"

namespace soothe {

// Held by shared_ptr, whose deleter is fixed where the object is made, so code that sees only the
// header can destroy a TextCheck.
struct TextCheck::Tables {
    TextTable zh, en;
};

namespace {
TextTable readTable(Resources& res, const std::string& name, std::vector<std::string>& errors) {
    const auto text = res.text(name);
    if (!text) {
        errors.push_back("text table " + name + " is missing");
        // An empty table lets the checks go on, at the price of follow-on errors: with no zh
        // table, each key looked up is reported missing from it too.
        return {};
    }
    TextTable t = TextTable::parse(name, *text);
    for (const auto& p : t.problems) errors.push_back("text table " + p);
    return t;
}

// Words: any letter, Latin or not. Numbers and signs ("0", "+100") may stay fixed.
bool hasWords(const std::string& s) {
    // Bytes of a non-ASCII UTF-8 character are 0x80 or more, so Chinese text counts; unsigned char
    // keeps negative values, undefined for isalpha, out of the call.
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c >= 0x80 || std::isalpha(c); });
}
}  // namespace

// The same names DesktopHost instantiates; the match is exact.
bool hostScreen(const std::string& templatePath) { return templatePath == "HostVideo" || templatePath == "HostPay"; }

TextCheck::TextCheck(Resources& res) : tables_(std::make_shared<Tables>()) {
    tables_->zh = readTable(res, LocalizationManager::chinese, errors_);
    tables_->en = readTable(res, LocalizationManager::english, errors_);
    // The outside addresses: the policy pages need "site", and each must be one the game may open.
    const TextTable links = readTable(res, "links", errors_);
    if (!links.entries.count("site")) errors_.push_back("text table links: no \"site\" line (the policy pages)");
    for (const auto& [key, url] : links.entries)
        if (std::string why; !webAddress(url, why))
            errors_.push_back("text table links: \"" + key + "\": \"" + url + "\" cannot be opened: " + why);
    // The vibrations: each names a sound clip the game has, for a short time.
    const TextTable haptics = readTable(res, "haptics", errors_);
    HapticCues cues;
    std::vector<std::string> bad;
    cues.load(haptics, bad);
    for (const auto& b : bad) errors_.push_back("text table " + b);
    for (const auto& entry : haptics.entries)
        if (!res.clip(entry.first))
            errors_.push_back("text table haptics: \"" + entry.first + "\" is not a sound clip of the game");
}

void TextCheck::checkTree(const std::string& file, const std::vector<SceneNode*>& roots) {
    for (const SceneNode* r : roots) checkNode(file, *r);
}

void TextCheck::checkNode(const std::string& file, const SceneNode& n) {
    const auto* key = n.getComponent<LocalizationText>();
    if (key) {
        // A key missing from both tables gives two errors. A node with a key skips the fixed-words
        // test below, whatever its label holds.
        for (const TextTable* t : {&tables_->zh, &tables_->en})
            if (!t->entries.count(key->key))
                errors_.push_back(file + ": node \"" + n.path() + "\": key \"" + key->key + "\" is not in the " +
                                  (t == &tables_->zh ? "zh" : "en") + " table");
    } else if (const auto* label = n.getComponent<Text>(); label && hasWords(label->text)) {
        errors_.push_back(file + ": node \"" + n.path() + "\": the label \"" + label->text +
                          "\" has fixed words; give it a LocalizationText key");
    }
    for (const auto& c : n.children()) checkNode(file, *c);
}

}  // namespace soothe
