#pragma once
// Loaded once and shared: sprites and clips from the built asset folder,
// scene and template files and text resources from the data folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/FieldCodec.h"
#include "core/WavFile.h"

namespace soothe {
class GameFiles;
}

namespace soothe {

class Resources {
public:
    Resources(std::filesystem::path dataDir, std::filesystem::path assetDir);
    ~Resources();  // where the parsed files' type is complete

    const Sprite* sprite(const std::string& name);
    // Clips of more than kStreamAboveBytes of samples (music) are decoded as they play.
    const AudioClip* clip(const std::string& name);
    static constexpr uintmax_t kStreamAboveBytes = 1u << 20;
    // A clip whose file came after start-up (the page's music, fetched after
    // the first frame) is read again in place: every voice and scene holding
    // it plays the new sound on from its place. False when it cannot be read.
    bool reloadClip(const std::string& name);
    std::vector<std::string> spriteNames() const;
    std::vector<std::string> clipNames() const;
    // Adds a sprite or clip made in code (tests, generated art).
    const Sprite* addSprite(Sprite s);
    const AudioClip* addClip(AudioClip c);

    // Parsed JSON of data/scenes/NAME.json, data/templates/PATH.json; cached.
    // Throws DataError naming the file when it is missing or not JSON.
    const Json& sceneFile(const std::string& name);
    const Json& templateFile(const std::string& path);
    bool templateExists(const std::string& path) const;
    bool sceneExists(const std::string& name) const;
    std::string scenePath(const std::string& name) const;
    std::string templatePath(const std::string& path) const;
    // Reads and parses a JSON file, uncached; throws DataError naming it.
    // Only regular files up to kMaxDataFileBytes, nested at most kMaxJsonDepth.
    static Json readJsonFile(const std::filesystem::path& file);
    // Parses a data file's body, refusing nesting beyond kMaxJsonDepth.
    static Json parseJson(const std::filesystem::path& file, const std::string& body);
    // The bytes of a data file under the same rules; nullopt with `error` set.
    static std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error);
    static constexpr uintmax_t kMaxDataFileBytes = 4u << 20;
    static constexpr int kMaxJsonDepth = 200;
    // Registers JSON in memory as if it were a file (tests, tools).
    void addScene(const std::string& name, Json doc);
    void addTemplate(const std::string& path, Json doc);
    // data/text/PATH.txt; nullopt when missing.
    std::optional<std::string> text(const std::string& path);
    // Scene names in build order (data/build.json).
    const std::vector<std::string>& buildOrder();
    void setBuildOrder(std::vector<std::string> order) {
        buildOrder_ = std::move(order);
        buildOrderRead_ = true;
    }

    // Scene, template, text and build-order files are read through the
    // platform when it provides its game files; else from the file system.
    void setFiles(GameFiles* files) { files_ = files; }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

private:
    void scanSprites();
    bool readSpriteSizes(const std::filesystem::path& dir);
    void addScanned(const std::string& name, const std::string& file, int w, int h);
    void scanClips();
    using JsonCache = std::map<std::string, std::unique_ptr<Json>>;
    const Json& loadJson(JsonCache& cache, const std::string& key, const std::filesystem::path& file);

    std::optional<std::string> readData(const std::filesystem::path& file, std::string& error) const;
    bool dataExists(const std::filesystem::path& file) const;

    std::filesystem::path dataDir_, assetDir_;
    GameFiles* files_ = nullptr;
    bool spritesScanned_ = false, clipsScanned_ = false;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::filesystem::path> clipFiles_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    JsonCache scenes_, templates_;
    std::vector<std::string> buildOrder_;
    bool buildOrderRead_ = false;
};

}  // namespace soothe
