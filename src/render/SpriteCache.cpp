#include "render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <future>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace soothe::render {

SpriteCache::SpriteCache(AtlasPages& atlas, const RenderLog& log) : atlas_(atlas), log_(log) {}
SpriteCache::~SpriteCache() = default;

void SpriteCache::setTier(int tier) {
    tier = std::clamp(tier, 1, 2);
    if (tier == tier_) return;
    tier_ = tier;
    clear();
}

std::string SpriteCache::tierFile(const std::string& file) const { return tierPath(file, tier_); }

std::string SpriteCache::tierPath(const std::string& file, int tier) {
    if (tier == 1) return file;
    namespace fs = std::filesystem;
    const fs::path path(file);
    fs::path sharper = path.parent_path() / "2x" / path.filename();
    std::error_code ec;
    return fs::is_regular_file(sharper, ec) ? sharper.string() : file;
}

SpriteCache::Slot& SpriteCache::slotFor(const Sprite& sprite) {
    if (&sprite == lastSprite_) return *lastSlot_;
    auto [it, added] = entries_.try_emplace(&sprite);
    Slot& slot = it->second;
    // A sprite freed and another made at its address: start over.
    if (!added && slot.file != sprite.file) {
        if (slot.entry.region) atlas_.release(slot.entry.region);
        forget(slot);
        slot = Slot{};
        added = true;
    }
    if (added) {
        slot.file = sprite.file;
        slot.widthPx = sprite.widthPx;
        slot.heightPx = sprite.heightPx;
        if (sprite.file.empty()) {
            slot.entry.failed = true;
            if (log_) log_("render: sprite '" + sprite.name + "' has no image file");
        }
    }
    lastSprite_ = &sprite;
    lastSlot_ = &slot;
    return slot;
}

const SpriteCache::Entry& SpriteCache::requestSlow(const Sprite& sprite, float screenW2, float screenH2) {
    Slot& slot = slotFor(sprite);
    slot.lastDrawn = frame_;
    const Entry& e = slot.entry;
    if (e.failed) return e;
    if (e.loaded && !slot.queued) {
        if (e.mipmapped || !wantsMipmaps(e, screenW2, screenH2)) return e;
        slot.wantMipmaps = true;
        if (loader_) {  // shown as it is until the reload is on the GPU
            fetch(slot);
            return e;
        }
    }
    // Before the file is read, the sprite's own size stands for it.
    if (!e.loaded && std::max(screenW2, screenH2) >= kMinShimmerPixels * kMinShimmerPixels) {
        const float d = std::min(float(sprite.widthPx * tier_) / std::max(std::sqrt(screenW2), 1e-3f),
                                 float(sprite.heightPx * tier_) / std::max(std::sqrt(screenH2), 1e-3f));
        slot.densest = std::max(slot.densest, d);
    }
    if (!slot.queued) {
        slot.queued = true;
        queue_.push_back(&slot);
    }
    return e;
}

bool SpriteCache::load(const std::function<void()>& meanwhile) {
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
    if (queue_.empty()) return false;
    std::vector<Slot*> batch;
    batch.swap(queue_);
    // A big picture part way up is finished now: the frame waits for it alone.
    std::erase_if(batch, [this](Slot* slot) {
        if (slot->rising) finishRising(*slot);
        return slot->entry.loaded && !slot->wantMipmaps;
    });
    if (batch.empty()) return true;
    // One picture drawn below half size puts the whole batch on mipmapped
    // pages: pictures that are drawn together stay on one texture.
    bool mipmaps = false;
    for (const Slot* slot : batch)
        mipmaps = mipmaps || slot->entry.mipmapped || slot->wantMipmaps || slot->densest > 2.0f;
    // Pictures that get a texture of their own stream into it on this thread
    // while the rest decode whole on a second one (where threads exist).
    std::vector<Slot*> packed;
    std::vector<std::pair<Slot*, PngBands>> alone;
    for (Slot* slot : batch) {
        PngBands bands;
        std::string err;
        if (!slot->ticket && atlas_.alone(slot->widthPx * tier_, slot->heightPx * tier_) &&
            bands.open(tierFile(slot->file), err) && atlas_.alone(bands.width(), bands.height()))
            alone.emplace_back(slot, std::move(bands));
        else
            packed.push_back(slot);
    }
    std::vector<Picture> pictures(packed.size());
    std::vector<std::vector<Image>> levels(packed.size());
    std::vector<std::string> errors(packed.size());
    // A picture already asked of the loader is waited for there (taken
    // off its queue when no worker has begun it).
    auto decode = [&] {
        for (size_t i = 0; i < packed.size(); ++i)
            if (packed[i]->ticket) {
                PictureLoader::Decoded d = loader_->wait(packed[i]->ticket);
                pictures[i] = std::move(d.picture);
                levels[i] = std::move(d.levels);
                errors[i] = std::move(d.error);
            } else if (!loadPicture(tierFile(packed[i]->file), pictures[i], errors[i])) {
                pictures[i] = {};
            }
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads would wait for a thread that never starts.
    auto decoding = std::async(std::launch::deferred, decode);
#else
    auto decoding = std::async(std::launch::async | std::launch::deferred, decode);
#endif
    // Only worth it beside decoding: with nothing to wait for it would only add its own time.
    if (meanwhile && !packed.empty()) meanwhile();
    for (auto& [slot, bands] : alone) stream(*slot, bands);
    decoding.get();
    for (Slot* slot : packed)
        if (slot->ticket) {
            slot->ticket = 0;
            incoming_.erase(std::find(incoming_.begin(), incoming_.end(), slot));
        }
    place(packed, pictures, levels, errors, mipmaps, {}, group_);
    return true;
}

// A scene's pictures decode about as fast as there are cores to spare: two
// workers took a second over the jelly's 70 MiB. The frame keeps one core.
void SpriteCache::startLoader() {
    if (loader_) return;
    const int cores = int(std::thread::hardware_concurrency());
    loader_ = std::make_unique<PictureLoader>(std::clamp(cores - 1, 2, 4));
}

void SpriteCache::fetch(Slot& slot) {
    if (slot.ticket || slot.rising) return;  // asked for already, or on its way up
    startLoader();
    // Levels wanted now are made on the worker; should that change by the time
    // it is taken, the picture is placed either way.
    slot.ticket = loader_->request(tierFile(slot.file), {mipmapped(slot), atlas_.padding(), atlas_.maxPageSize() / 2});
    incoming_.push_back(&slot);
}

bool SpriteCache::raise(Rising& r, size_t budget, size_t& bytes) {
    const bool now = budget == SIZE_MAX;
    while (!r.alone.complete()) {
        if (!now && bytes > 0 && bytes + r.alone.nextBytes() * kMakeCost > budget) return false;
        bytes += atlas_.makeTile(r.alone) * kMakeCost;
    }
    const Image& im = r.picture.image;
    const size_t stride = size_t(im.width) * 4;
    if (bytes >= budget) return false;
    const int rows = int(std::min<size_t>(size_t(im.height - r.row), std::max<size_t>((budget - bytes) / stride, 1)));
    atlas_.addRows(r.alone, r.row, rows, &im.rgba[size_t(r.row) * stride]);
    r.row += rows;
    bytes += size_t(rows) * stride;
    if (r.row < im.height) return false;
    Slot& slot = *r.slot;
    settle(slot);
    slot.rising = false;
    adopt(slot.entry, r.alone, r.picture.sourceWidth, r.picture.sourceHeight);
    return true;
}

void SpriteCache::finishRising(Slot& slot) {
    const auto it = std::find_if(rising_.begin(), rising_.end(), [&](const Rising& r) { return r.slot == &slot; });
    size_t bytes = 0;
    raise(*it, SIZE_MAX, bytes);
    rising_.erase(it);
}

void SpriteCache::forget(Slot& slot) {
    if (slot.rising) {
        const auto it = std::find_if(rising_.begin(), rising_.end(), [&](const Rising& r) { return r.slot == &slot; });
        atlas_.release(it->alone);
        rising_.erase(it);
        slot.rising = false;
    }
    if (!slot.ticket) return;
    loader_->cancel(slot.ticket);
    slot.ticket = 0;
    incoming_.erase(std::find(incoming_.begin(), incoming_.end(), &slot));
}

bool SpriteCache::prepare(const std::vector<const Sprite*>& sprites) {
    startLoader();
    // A new scene's pictures (and what it loads later) go to pages of their own.
    bool fresh = incoming_.empty() && rising_.empty();
    bool ready = true;
    for (const Sprite* s : sprites) {
        if (!s) continue;
        Slot& slot = slotFor(*s);
        slot.lastDrawn = frame_;  // neither idle nor over the budget while it is awaited
        if (slot.entry.failed || slot.entry.loaded) continue;
        ready = false;
        if (fresh && !slot.ticket && !slot.rising) ++group_;
        fresh = false;
        fetch(slot);
    }
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
    return ready;
}

void SpriteCache::upload(size_t budgetBytes) {
    // A big picture part way up goes on rising when nothing else is coming.
    if (incoming_.empty() && rising_.empty()) return;
    // Pictures that had mipmaps, or now want them, go on pages with them; the
    // rest on pages without. Reloads with mipmaps, of any scene, go to
    // shared pages (batch 2 and 3), the scene's own pictures to its group's.
    std::vector<Slot*> batch[4];
    std::vector<Picture> pictures[4];
    std::vector<std::vector<Image>> levels[4];
    std::vector<std::string> errors[4];
    size_t bytes = 0;
    // Big pictures on their way up go on first.
    for (size_t i = 0; i < rising_.size() && bytes < budgetBytes;)
        if (raise(rising_[i], budgetBytes, bytes))
            rising_.erase(rising_.begin() + std::ptrdiff_t(i));
        else
            ++i;
    // Page pixels each batch may still take before add() makes a page;
    // making one costs as much as sending kMakeCost pages, so a frame that has
    // sent something leaves a picture that needs one to the next frame.
    size_t room[4];
    for (int to = 0; to < 4; ++to) room[to] = atlas_.freeArea(to % 2 == 1, to < 2 ? group_ : 0);
    const int side = atlas_.maxPageSize();
    for (size_t i = 0; i < incoming_.size() && bytes < budgetBytes;) {
        Slot& slot = *incoming_[i];
        const int w = slot.widthPx * tier_, h = slot.heightPx * tier_;
        const int to = (slot.entry.loaded ? 2 : 0) + (mipmapped(slot) ? 1 : 0);
        const size_t area = atlas_.alone(w, h) ? 0 : atlas_.rectArea(w, h, to % 2 == 1);
        const size_t page = area > room[to] ? AtlasPages::pageBytes(side, side, to % 2 == 1) * kMakeCost : 0;
        if (page > 0 && bytes > 0 && bytes + page > budgetBytes) break;
        PictureLoader::Decoded d;
        if (!loader_->poll(slot.ticket, d)) {
            ++i;
            continue;
        }
        if (page > 0) {
            bytes += page;
            room[to] += size_t(side) * size_t(side);
        }
        room[to] -= std::min(area, room[to]);
        slot.ticket = 0;
        incoming_.erase(incoming_.begin() + std::ptrdiff_t(i));
        const int kind = mipmapped(slot) ? 1 : 0;
        const Image& im = d.picture.image;
        if (im.width > 0 && atlas_.alone(im.width, im.height)) {
            AlonePicture alone = atlas_.planAlone(im.width, im.height);
            slot.rising = true;
            rising_.push_back({&slot, std::move(d.picture), std::move(alone), 0});
            if (raise(rising_.back(), budgetBytes, bytes)) rising_.pop_back();
            continue;
        }
        // What goes to the GPU; levels not made on the worker cost their
        // making on this thread too (1.7 ms a mebibyte, where sending one takes 0.15).
        const size_t pixels = size_t(im.width) * size_t(im.height) * 4;
        bytes += kind == 0 ? pixels : !d.levels.empty() ? AtlasPages::levelBytes(d.levels) : pixels * 12;
        batch[to].push_back(&slot);
        pictures[to].push_back(std::move(d.picture));
        levels[to].push_back(std::move(d.levels));
        errors[to].push_back(std::move(d.error));
    }
    // The rest of the scene follows in the next frames: pages are sized for it too.
    std::vector<std::pair<int, int>> coming[2];
    for (const Slot* slot : incoming_)
        coming[mipmapped(*slot) ? 1 : 0].emplace_back(slot->widthPx * tier_, slot->heightPx * tier_);
    for (int to = 0; to < 4; ++to)
        if (!batch[to].empty())
            place(batch[to], pictures[to], levels[to], errors[to], to % 2 == 1,
                  to < 2 ? coming[to] : std::vector<std::pair<int, int>>{}, to < 2 ? group_ : 0);
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
}

void SpriteCache::settle(Slot& slot) {
    slot.queued = slot.wantMipmaps = false;
    slot.densest = 0;
}

void SpriteCache::stream(Slot& slot, PngBands& bands) {
    constexpr int kBandRows = 64;
    settle(slot);
    std::vector<uint8_t> band;
    std::string err;
    const AlonePicture picture = atlas_.addAlone(bands.width(), bands.height(), [&](int, int& rows) -> const uint8_t* {
        return bands.read(kBandRows, band, rows, err) ? band.data() : nullptr;
    });
    Entry& e = slot.entry;
    if (!picture.complete()) {
        e.failed = true;  // a reload that fails keeps the picture it had; too large for the GPU is not reported
        if (!err.empty() && log_) log_("render: " + err);
        return;
    }
    adopt(e, picture, bands.width(), bands.height());
}

void SpriteCache::adopt(Entry& e, const AtlasRegion& region, int sourceWidth, int sourceHeight, bool mipmaps) {
    if (e.region) atlas_.release(e.region);
    e.region = region;
    e.tiles.clear();
    e.loaded = true;
    e.sourceWidth = sourceWidth;
    e.sourceHeight = sourceHeight;
    e.mipmapped = mipmaps;
}

void SpriteCache::adopt(Entry& e, const AlonePicture& picture, int sourceWidth, int sourceHeight) {
    const bool tiled = picture.tiles.size() > 1;
    adopt(e, tiled ? AtlasRegion{picture.key(), 0, 0, 1, 1} : picture.tiles.front().region, sourceWidth, sourceHeight,
          true);
    if (tiled) e.tiles = picture.tiles;
}

void SpriteCache::place(std::vector<Slot*>& batch, std::vector<Picture>& pictures,
                        std::vector<std::vector<Image>>& levels, std::vector<std::string>& errors, bool mipmaps,
                        const std::vector<std::pair<int, int>>& comingToo, int group) {
    std::vector<Image> images;
    std::vector<std::vector<Image>> made;
    std::vector<size_t> decoded;
    for (size_t i = 0; i < batch.size(); ++i) {
        Slot& slot = *batch[i];
        settle(slot);
        const Image& im = pictures[i].image;
        if (im.width == 0) {
            slot.entry.failed = true;  // a reload that fails keeps the picture it had
            if (log_) log_("render: " + errors[i]);
            continue;
        }
        if (atlas_.alone(im.width, im.height)) {  // decoded whole on the loader: goes up whole
            const AlonePicture alone = atlas_.addAlone(im.width, im.height, [&](int, int& rows) {
                rows = im.height;
                return im.rgba.data();
            });
            if (alone.complete())
                adopt(slot.entry, alone, pictures[i].sourceWidth, pictures[i].sourceHeight);
            else
                slot.entry.failed = true;  // larger than the GPU takes
            continue;
        }
        decoded.push_back(i);
        images.push_back(std::move(pictures[i].image));
        made.push_back(std::move(levels[i]));
    }
    const std::vector<AtlasRegion> placed =
        atlas_.add(std::move(images), true, mipmaps, comingToo, group, std::move(made));
    for (size_t k = 0; k < decoded.size(); ++k) {
        const Picture& p = pictures[decoded[k]];
        Entry& e = batch[decoded[k]]->entry;
        if (!placed[k]) {
            e.failed = true;  // larger than the GPU takes
            continue;
        }
        adopt(e, placed[k], p.sourceWidth, p.sourceHeight, mipmaps);
    }
}

void SpriteCache::preload(const std::vector<const Sprite*>& sprites) {
    for (const Sprite* s : sprites)
        if (s) request(*s, 0, 0);
    load();
}

void SpriteCache::endFrame() {
    // The idle look runs now and then: it walks every sprite.
    if (frame_ % 30 == 0 && frame_ > kIdleFrames) releaseTextures(SIZE_MAX, frame_ - kIdleFrames);
    if (budget_ > 0 && atlas_.textureBytes() > budget_) releaseTextures(budget_, frame_);
    ++frame_;
}

size_t SpriteCache::releaseUnused() { return releaseTextures(0, frame_ - 1); }

void SpriteCache::retryFailed() {
    for (auto& [sprite, slot] : entries_)
        if (slot.entry.failed && !slot.file.empty() && !slot.entry.region) slot.entry = Entry{};
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
}

// Textures whose newest sprite was drawn before `idleBefore` go, oldest
// first, until the sprites' textures fit in `keepBytes` (SIZE_MAX: all idle
// ones go). The frame being drawn never loses a texture.
size_t SpriteCache::releaseTextures(size_t keepBytes, uint64_t idleBefore) {
    std::unordered_map<GLuint, uint64_t> newest;
    for (const auto& [sprite, slot] : entries_)
        if (slot.entry.region) {
            uint64_t& n = newest[slot.entry.region.texture];
            n = std::max(n, slot.lastDrawn);
        }
    std::vector<std::pair<uint64_t, GLuint>> idle;
    for (const auto& [texture, drawn] : newest)
        if (drawn < idleBefore && drawn < frame_) idle.emplace_back(drawn, texture);
    std::sort(idle.begin(), idle.end());
    size_t freed = 0;
    for (const auto& [drawn, texture] : idle) {
        if (keepBytes != SIZE_MAX && atlas_.textureBytes() <= keepBytes) break;
        const size_t bytes = atlas_.releaseTexture(texture);
        if (bytes == 0) continue;
        freed += bytes;
        for (auto& [sprite, slot] : entries_)
            if (slot.entry.region.texture == texture) {
                slot.mipmapsBefore = slot.entry.mipmapped;  // coming back, it is placed as it was
                slot.entry = Entry{};
            }
    }
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
#if defined(__GLIBC__)
    // Software GL keeps textures in the heap, and the allocator holds on to
    // freed pages: hand them back, or the process never shrinks.
    if (freed > 0) malloc_trim(0);
#endif
    return freed;
}

void SpriteCache::clear() {
    if (loader_) loader_->cancelAll();
    for (const Rising& r : rising_) atlas_.release(r.alone);
    rising_.clear();
    incoming_.clear();
    entries_.clear();
    queue_.clear();
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
}

}  // namespace soothe::render
