#pragma once
// Build-time check of the game's words: both text tables load cleanly, every
// LocalizationText key is in both, and no label shows words of its own; the
// links table has its "site" and only addresses the game may open.

#include <memory>
#include <string>
#include <vector>

namespace soothe {

class Resources;
class SceneNode;

class TextCheck {
public:
    // Reads the tables "zh" and "en"; their problems are the first errors.
    explicit TextCheck(Resources& res);
    // Checks the labels of one built scene or template file.
    void checkTree(const std::string& file, const std::vector<SceneNode*>& roots);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void checkNode(const std::string& file, const SceneNode& n);
    std::vector<std::string> errors_;
    struct Tables;
    std::shared_ptr<Tables> tables_;
};

// The host stand-in's own screens, which the game does not word.
bool hostScreen(const std::string& templatePath);

}  // namespace soothe
