/*
 * Finds and keeps what the game loads by name: sprites, sound clips and parsed JSON documents,
 * held in maps of owning pointers so that callers can keep the address they get. The sprite and
 * sound folders are scanned on the first request; a sound is opened when it is first asked for,
 * and a JSON document is read once and then served from its cache. Data files come from files_
 * when it is set, else from the file system, under one size limit, and pass a nesting check before
 * parsing. Asset failures are logged and give null or false, while scene and template failures
 * throw DataError.
 */
#include "core/Resources.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "core/AssetFile.h"
#include "core/Log.h"
#include "core/Platform.h"
#include "core/PngInfo.h"

namespace fs = std::filesystem;

namespace soothe {

Resources::Resources(fs::path dataDir, fs::path assetDir)
    : dataDir_(std::move(dataDir)), assetDir_(std::move(assetDir)) {}

Resources::~Resources() = default;

void Resources::scanSprites() {
    // Set before any work, so a missing folder or a failed scan is not tried again on each
    // request.
    spritesScanned_ = true;
    std::error_code ec;
    fs::path dir = assetDir_ / "sprites";
    if (!fs::is_directory(dir, ec)) return;
    // A refused size list adds no sprite at all, so the slower scan of the pictures starts from an
    // empty result and not from half a list.
    if (!readSpriteSizes(dir)) {
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() != ".png") continue;
            int w = 0, h = 0;
            if (!assetFileProblem(e.path(), AssetKind::Picture).empty() || !readPngSize(e.path().string(), w, h)) {
                Log::error("Unreadable sprite file " + e.path().string());
                continue;
            }
            addScanned(e.path().stem().string(), e.path().string(), w, h);
        }
    }
    // Sprites whose pivot is not their centre: "name x y" (0..1 from bottom-left).
    const fs::path pivotFile = dir / "pivots.txt";
    // The link itself is looked at, not its target: a link that leads nowhere counts as present
    // and goes on to the check below, instead of passing silently for a missing list.
    if (!fs::exists(fs::symlink_status(pivotFile, ec))) return;
    if (std::string problem = assetFileProblem(pivotFile, AssetKind::List); !problem.empty()) {
        Log::error("Sprite pivot list " + pivotFile.string() + " cannot be read: " + problem);
        return;
    }
    std::ifstream pivots(pivotFile);
    std::string name;
    float x = 0, y = 0;
    // An entry "hero 0.5 0" puts the pivot in the middle of the bottom edge. Names without a
    // sprite are passed over, which is why the pivots are read after the sprites are known.
    while (pivots >> name >> x >> y)
        if (auto it = sprites_.find(name); it != sprites_.end()) it->second->pivot = {x, y};
}

// Replaces a sprite of the same name, which frees the old one. That is harmless here because it
// runs only during the scan, and sprite() and addSprite() finish the scan before they hand out a
// pointer.
void Resources::addScanned(const std::string& name, const std::string& file, int w, int h) {
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->file = file;
    s->widthPx = w;
    s->heightPx = h;
    sprites_[s->name] = std::move(s);
}

// The art build lists every picture's size ("name width height"), which
// spares opening each file at start-up. False when there is no such list or
// a line of it does not read: then the pictures themselves are read.
bool Resources::readSpriteSizes(const fs::path& dir) {
    const fs::path file = dir / "sizes.txt";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return false;
    if (std::string problem = assetFileProblem(file, AssetKind::List); !problem.empty()) {
        Log::error("Sprite size list " + file.string() + " cannot be read: " + problem);
        return false;
    }
    std::ifstream in(file);
    if (!in) return false;
    // Lines are collected here first, so a bad line at the end leaves sprites_ untouched when the
    // function returns false.
    std::vector<std::tuple<std::string, int, int>> listed;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, rest;
        int w = 0, h = 0;
        // "hero 64 32" passes; "hero 64" lacks a height, "hero 64 32 x" has a field too many and
        // "hero 0 32" has no width. A name with a slash is refused because it is joined to the
        // folder to form the picture's path.
        if (!(fields >> name >> w >> h) || (fields >> rest) || w <= 0 || h <= 0 ||
            name.find('/') != std::string::npos) {
            Log::error("Sprite size list " + file.string() + " has a bad line: " + line);
            return false;
        }
        listed.emplace_back(name, w, h);
    }
    for (const auto& [name, w, h] : listed) addScanned(name, (dir / (name + ".png")).string(), w, h);
    return true;
}

const Sprite* Resources::sprite(const std::string& name) {
    if (!spritesScanned_) scanSprites();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite* Resources::addSprite(Sprite s) {
    // Scans first, because a later scan would replace and free the added sprite if a picture had
    // the same name.
    if (!spritesScanned_) scanSprites();
    auto p = std::make_unique<Sprite>(std::move(s));
    auto* raw = p.get();
    sprites_[raw->name] = std::move(p);
    return raw;
}

// Does not start a scan itself, so it lists only what is known so far, in the map's sorted order.
std::vector<std::string> Resources::spriteNames() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

void Resources::scanClips() {
    clipsScanned_ = true;
    std::error_code ec;
    fs::path dir = assetDir_ / "sounds";
    if (!fs::is_directory(dir, ec)) return;
    // Only the paths are noted here; no sound is opened until clip() asks for it.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".wav") clipFiles_[e.path().stem().string()] = e.path();
}

const AudioClip* Resources::clip(const std::string& name) {
    if (!clipsScanned_) scanClips();
    // Loaded and added clips are looked up before the files, so a clip from addClip() wins over a
    // sound file of the same name.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto f = clipFiles_.find(name);
    if (f == clipFiles_.end()) return nullptr;
    std::string err;
    auto c = openWav(f->second, err, kStreamAboveBytes);
    if (!c) {
        Log::error("Unreadable sound file " + f->second.string() + ": " + err);
        // Forgetting the file means the error is logged once: later requests find no entry and
        // return null. A successful reloadClip() puts the entry back.
        clipFiles_.erase(f);
        return nullptr;
    }
    c->name = name;
    auto p = std::make_unique<AudioClip>(std::move(*c));
    auto* raw = p.get();
    clips_[name] = std::move(p);
    return raw;
}

const AudioClip* Resources::addClip(AudioClip c) {
    if (!clipsScanned_) scanClips();
    auto p = std::make_unique<AudioClip>(std::move(c));
    auto* raw = p.get();
    clips_[raw->name] = std::move(p);
    return raw;
}

std::vector<std::string> Resources::clipNames() const {
    std::vector<std::string> out;
    for (auto& [n, f] : clipFiles_) out.push_back(n);
    // A clip loaded from a file is in both maps, so only those without a file are added here and
    // no name is listed twice.
    for (auto& [n, c] : clips_)
        if (!clipFiles_.count(n)) out.push_back(n);
    return out;
}

// Only joins the parts and checks nothing; sceneFile() and sceneExists() test the name before they
// use the path.
std::string Resources::scenePath(const std::string& name) const {
    return (dataDir_ / "scenes" / (name + ".json")).string();
}
std::string Resources::templatePath(const std::string& path) const {
    return (dataDir_ / "templates" / (path + ".json")).string();
}

namespace {
// Names come from scene data: keep them inside their folder.
bool safeName(const std::string& n) {
    // "ui/button" passes, as subfolders are allowed. Two dots are refused wherever they stand, so
    // "a..b" is turned down too.
    if (n.empty() || n.find("..") != std::string::npos || n.front() == '/' || n.find('\\') != std::string::npos)
        return false;
    return true;
}
}  // namespace

bool Resources::reloadClip(const std::string& name) {
    if (!safeName(name)) return false;
    if (!clipsScanned_) scanClips();
    const fs::path file = assetDir_ / "sounds" / (name + ".wav");
    std::string err;
    auto c = openWav(file, err, kStreamAboveBytes);
    if (!c) {
        Log::error("Unreadable sound file " + file.string() + ": " + err);
        return false;
    }
    c->name = name;
    clipFiles_[name] = file;
    // Moving into the existing object keeps its address, so pointers from clip() stay valid. If
    // the clip was never loaded, only its path is kept and the next clip() opens it. A failed read
    // returns earlier and leaves the old sound in place.
    if (auto it = clips_.find(name); it != clips_.end()) *it->second = std::move(*c);
    return true;
}

std::optional<std::string> Resources::readDataFile(const fs::path& file, std::string& error) {
    // Directories, pipes and devices are refused before opening: reading
    // them would block or ask for an absurd buffer.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) {
        error = "file not found";
        return std::nullopt;
    }
    if (!fs::is_regular_file(st)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read the file size";
        return std::nullopt;
    }
    // The limit itself is allowed: 4194304 bytes pass and one more is refused. The shift by 20
    // turns that number into the 4 of "4 MiB".
    if (size > kMaxDataFileBytes) {
        error = "file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    // One read into memory: parsing from the stream is several times slower.
    std::string body(size_t(size), '\0');
    in.read(body.data(), std::streamsize(body.size()));
    // If the file shrank after its size was taken, fewer bytes arrive; the rest would otherwise
    // stay as zero bytes at the end of the text.
    body.resize(size_t(in.gcount()));
    return body;
}

namespace {
// Whether arrays and objects nest deeper than `limit` (strings skipped).
// The parser's own depth would otherwise be bounded only by the stack.
bool nestsDeeperThan(const std::string& body, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" stops at its third bracket. Stray
            // closing brackets are left for the parser to refuse.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

Json Resources::readJsonFile(const fs::path& file) {
    std::string error;
    // Being static, this has no files_ to ask and reads from the file system even when the
    // platform provides game files.
    const std::optional<std::string> body = readDataFile(file, error);
    if (!body) throw DataError(file.string() + ": " + error);
    return parseJson(file, *body);
}

Json Resources::parseJson(const fs::path& file, const std::string& body) {
    if (nestsDeeperThan(body, kMaxJsonDepth))
        throw DataError(file.string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(body);
    } catch (const Json::exception& e) {
        // Syntax errors and numbers no double holds (1e999) alike.
        throw DataError(file.string() + ": not valid JSON: " + e.what());
    }
}

std::optional<std::string> Resources::readData(const fs::path& file, std::string& error) const {
    if (!files_) return readDataFile(file, error);
    bool tooLarge = false;
    auto body = files_->readAtMost(file.string(), kMaxDataFileBytes, tooLarge);
    if (tooLarge) error = "file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MiB";
    if (!body && !tooLarge) error = "file not found or not a regular file";
    return body;
}

bool Resources::dataExists(const fs::path& file) const {
    // Must ask the same source as readData(), or a file could be reported as present and then not
    // be found.
    if (files_) return files_->exists(file.string());
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

const Json& Resources::loadJson(JsonCache& cache, const std::string& key, const fs::path& file) {
    if (auto it = cache.find(key); it != cache.end()) return *it->second;
    std::string error;
    const auto body = readData(file, error);
    if (!body) throw DataError(file.string() + ": " + error);
    // Parsing happens before the entry is made, so a document that fails is not cached and the
    // next request reads the file again.
    return *cache.emplace(key, std::make_unique<Json>(parseJson(file, *body))).first->second;
}

const Json& Resources::sceneFile(const std::string& name) {
    // A name that would be refused as a file is still accepted when addScene() registered a
    // document under it.
    if (!safeName(name) && !scenes_.count(name)) throw DataError("bad scene name \"" + name + "\"");
    return loadJson(scenes_, name, scenePath(name));
}

const Json& Resources::templateFile(const std::string& path) {
    if (!safeName(path) && !templates_.count(path)) throw DataError("bad template path \"" + path + "\"");
    return loadJson(templates_, path, templatePath(path));
}

bool Resources::templateExists(const std::string& path) const {
    // True means that a document is registered or its file is there, not that the file parses.
    if (templates_.count(path)) return true;
    return safeName(path) && dataExists(templatePath(path));
}

bool Resources::sceneExists(const std::string& name) const {
    if (scenes_.count(name)) return true;
    return safeName(name) && dataExists(scenePath(name));
}

namespace {
// Replaced in place: a document handed out before stays valid.
void store(std::map<std::string, std::unique_ptr<Json>>& cache, const std::string& key, Json doc) {
    // A new key gives an empty slot. An existing document is overwritten where it stands, so
    // references to the whole document survive, but references to values inside it do not.
    auto& slot = cache[key];
    if (slot)
        *slot = std::move(doc);
    else
        slot = std::make_unique<Json>(std::move(doc));
}
}  // namespace

void Resources::addScene(const std::string& name, Json doc) { store(scenes_, name, std::move(doc)); }
void Resources::addTemplate(const std::string& path, Json doc) { store(templates_, path, std::move(doc)); }

std::optional<std::string> Resources::text(const std::string& path) {
    if (!safeName(path)) return std::nullopt;
    const fs::path file = dataDir_ / "text" / (path + ".txt");
    // A missing text is an ordinary answer and stays quiet; only a file that exists and cannot be
    // read is logged. Nothing is cached, so each call reads again.
    if (!dataExists(file)) return std::nullopt;
    std::string error;
    auto body = readData(file, error);
    if (!body) Log::error(file.string() + ": " + error);
    return body;
}

const std::vector<std::string>& Resources::buildOrder() {
    if (buildOrderRead_) return buildOrder_;
    // Set before reading, so a broken file is logged once and later calls return the empty list.
    buildOrderRead_ = true;
    const fs::path file = dataDir_ / "build.json";
    try {
        std::string error;
        const auto body = readData(file, error);
        if (!body) throw DataError(file.string() + ": " + error);
        const Json doc = parseJson(file, *body);
        // Filled aside and moved over only when complete: an entry that is not a string throws,
        // and buildOrder_ then stays empty rather than cut short.
        std::vector<std::string> order;
        for (auto& s : doc.at("scenes")) order.push_back(s.get<std::string>());
        buildOrder_ = std::move(order);
    } catch (const DataError& e) {
        Log::error(std::string(e.what()) + "; no scenes in the build");
    } catch (const Json::exception& e) {
        Log::error(file.string() + ": expected {\"scenes\": [names]}: " + e.what());
    }
    return buildOrder_;
}

}  // namespace soothe
