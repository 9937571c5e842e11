#include "render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <future>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace soothe::render {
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
        if (atlas_.alone(slot->widthPx * tier_, slot->heightPx * tier_) && bands.open(tierFile(slot->file), err) &&
            atlas_.alone(bands.width(), bands.height()))
            alone.emplace_back(slot, std::move(bands));
        else
            packed.push_back(slot);
    }
    std::vector<Picture> pictures(packed.size());
    std::vector<std::string> errors(packed.size());
    auto decode = [&] {
        for (size_t i = 0; i < packed.size(); ++i)
            if (!loadPicture(tierFile(packed[i]->file), pictures[i], errors[i])) pictures[i] = {};
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads would wait for a thread that never starts.
    auto decoding = std::async(std::launch::deferred, decode);
#else
    auto decoding = std::async(std::launch::async | std::launch::deferred, decode);
#endif
    // Only worth it beside decoding: with nothing to wait for it would only add its own time.
    if (meanwhile && !packed.empty()) meanwhile();
    for (auto& [slot, bands] : alone) stream(*slot, bands, mipmaps);
    decoding.get();
    place(packed, pictures, errors, mipmaps);
    return true;
}

void SpriteCache::settle(Slot& slot) {
    slot.queued = slot.wantMipmaps = false;
    slot.densest = 0;
}

void SpriteCache::stream(Slot& slot, PngBands& bands, bool mipmaps) {
    constexpr int kBandRows = 64;
    settle(slot);
    std::vector<uint8_t> band;
    std::string err;
    const AtlasRegion region = atlas_.addAlone(bands.width(), bands.height(), [&](int, int& rows) -> const uint8_t* {
        return bands.read(kBandRows, band, rows, err) ? band.data() : nullptr;
    });
    Entry& e = slot.entry;
    if (!region) {
        e.failed = true;  // a reload that fails keeps the picture it had; too large for the GPU is not reported
        if (!err.empty() && log_) log_("render: " + err);
        return;
    }
    adopt(e, region, bands.width(), bands.height(), mipmaps);
}

void SpriteCache::adopt(Entry& e, const AtlasRegion& region, int sourceWidth, int sourceHeight, bool mipmaps) {
    if (e.region) atlas_.release(e.region);
    e.region = region;
    e.loaded = true;
    e.sourceWidth = sourceWidth;
    e.sourceHeight = sourceHeight;
    // Stand-alone textures have no mipmaps either; they are asked for once only.
    e.mipmapped = mipmaps;
}

void SpriteCache::place(std::vector<Slot*>& batch, std::vector<Picture>& pictures, std::vector<std::string>& errors,
                        bool mipmaps) {
    std::vector<Image> images;
    std::vector<size_t> decoded;
    for (size_t i = 0; i < batch.size(); ++i) {
        Slot& slot = *batch[i];
        settle(slot);
        if (pictures[i].image.width == 0) {
            slot.entry.failed = true;  // a reload that fails keeps the picture it had
            if (log_) log_("render: " + errors[i]);
            continue;
        }
        decoded.push_back(i);
        images.push_back(std::move(pictures[i].image));
    }
    const std::vector<AtlasRegion> placed = atlas_.add(std::move(images), true, mipmaps);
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
            if (slot.entry.region.texture == texture) slot.entry = Entry{};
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
    entries_.clear();
    queue_.clear();
    lastSprite_ = nullptr;
    lastSlot_ = nullptr;
}

}  // namespace soothe::render
