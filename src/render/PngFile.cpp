// PNG reading through libspng; writing through zlib. Screenshots are
// written at the fastest deflate level without row filters, deflated a
// strip of rows per thread: they are read by tests and people, and the
// write is part of a scripted start-up.

#include <fcntl.h>
#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "core/AssetFile.h"
#include "render/Image.h"

namespace soothe::render {
namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The largest picture the game takes: twice a 4K screen on each side.
constexpr uint32_t kMaxSide = 8192;

// Opened without blocking and checked on the open file: a pipe in place of
// a picture would stall the frame, a device or a huge file fill memory.
FILE* openPicture(const std::string& path, std::string& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = "cannot open '" + path + "'";
        return nullptr;
    }
    struct stat st {};
    const char* why = nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (uintmax_t(st.st_size) > maxAssetBytes(AssetKind::Picture))
        why = "larger than the largest picture";
    FILE* f = why ? nullptr : fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        err = pngReadError(path, why ? why : "cannot open");
    }
    return f;
}

}  // namespace

bool loadPng(const std::string& path, Image& image, std::string& err) {
    File f(openPicture(path, err), &std::fclose);
    if (!f) return false;
    // The stream's own checksum is skipped (a tenth of the decode); chunk
    // checksums and a short stream still fail the read.
    Context ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), &spng_ctx_free);
    spng_ihdr ihdr{};
    size_t size = 0;
    int rc = ctx ? spng_set_png_file(ctx.get(), f.get()) : SPNG_EMEM;
    if (!rc) rc = spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    if (!rc) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (!rc) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (!rc) {
        image.width = int(ihdr.width);
        image.height = int(ihdr.height);
        image.rgba.resize(size);
        rc = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc) {
        err = pngReadError(path, spng_strerror(rc));
        image = {};
        return false;
    }
    return true;
}

namespace {

// A picture decoded ahead: its bands, first row first.
struct Ahead {
    int width = 0, height = 0;
    std::deque<std::vector<uint8_t>> bands;
};

struct AheadStore {
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<Ahead>> pictures;
};

AheadStore& aheadStore() {
    static AheadStore store;
    return store;
}

std::unique_ptr<Ahead> takeAhead(const std::string& path) {
    AheadStore& store = aheadStore();
    std::lock_guard<std::mutex> hold(store.lock);
    auto it = store.pictures.find(path);
    if (it == store.pictures.end()) return nullptr;
    std::unique_ptr<Ahead> taken = std::move(it->second);
    store.pictures.erase(it);
    return taken;
}

}  // namespace

struct PngBands::Impl {
    std::unique_ptr<Ahead> ahead;  // decoded ahead: bands are handed out from here
    std::vector<uint8_t> carry;    // the band being handed out
    size_t carryAt = 0;            // bytes of it handed out
    File file{nullptr, &std::fclose};
    Context ctx{nullptr, &spng_ctx_free};
    std::string path;
    int width = 0, height = 0, row = 0;
    bool opaque = false;  // no alpha channel and no transparent colour: nothing to premultiply
};

PngBands::PngBands() : impl_(std::make_unique<Impl>()) {}
PngBands::~PngBands() = default;
PngBands::PngBands(PngBands&&) noexcept = default;
PngBands& PngBands::operator=(PngBands&&) noexcept = default;
int PngBands::width() const { return impl_->width; }
int PngBands::height() const { return impl_->height; }

bool PngBands::open(const std::string& path, std::string& err) {
    Impl& m = *impl_;
    m.path = path;
    m.row = 0;
    if ((m.ahead = takeAhead(path))) {
        m.width = m.ahead->width;
        m.height = m.ahead->height;
        m.carry.clear();
        m.carryAt = 0;
        return true;
    }
    m.file.reset(openPicture(path, err));
    if (!m.file) return false;
    m.ctx.reset(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    spng_ihdr ihdr{};
    spng_trns trns{};
    int rc = m.ctx ? spng_set_png_file(m.ctx.get(), m.file.get()) : SPNG_EMEM;
    if (!rc) rc = spng_set_image_limits(m.ctx.get(), kMaxSide, kMaxSide);
    if (!rc) rc = spng_get_ihdr(m.ctx.get(), &ihdr);
    if (!rc && ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        err = pngReadError(path, "interlaced, which is not read a band at a time");
        return false;
    }
    if (!rc) {
        const bool alpha =
            ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
            ihdr.color_type == SPNG_COLOR_TYPE_INDEXED || spng_get_trns(m.ctx.get(), &trns) != SPNG_ECHUNKAVAIL;
        m.opaque = !alpha;
        rc = spng_decode_image(m.ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    }
    if (rc) {
        err = pngReadError(path, spng_strerror(rc));
        return false;
    }
    m.width = int(ihdr.width);
    m.height = int(ihdr.height);
    m.row = 0;
    return true;
}

bool PngBands::read(int rows, std::vector<uint8_t>& out, int& got, std::string& err) {
    Impl& m = *impl_;
    got = std::clamp(rows, 0, m.height - m.row);
    const size_t stride = size_t(m.width) * 4;
    if (m.ahead) {
        const size_t want = size_t(got) * stride;
        out.clear();
        while (out.size() < want) {
            if (m.carryAt == m.carry.size()) {
                m.carry = std::move(m.ahead->bands.front());  // the band before it is let go here
                m.ahead->bands.pop_front();
                m.carryAt = 0;
            }
            const size_t take = std::min(want - out.size(), m.carry.size() - m.carryAt);
            if (out.empty() && take == m.carry.size()) {
                out.swap(m.carry);  // a whole band, as asked: no copy
                m.carry.clear();
            } else {
                out.insert(out.end(), m.carry.begin() + long(m.carryAt), m.carry.begin() + long(m.carryAt + take));
                m.carryAt += take;
            }
        }
        m.row += got;
        return true;
    }
    out.resize(size_t(got) * stride);
    for (int y = 0; y < got; ++y) {
        const int rc = spng_decode_row(m.ctx.get(), &out[size_t(y) * stride], stride);
        if (rc != 0 && !(rc == SPNG_EOI && m.row + y + 1 == m.height)) {
            err = pngReadError(m.path, spng_strerror(rc));
            return false;
        }
    }
    m.row += got;
    if (!m.opaque) {
        Image band{m.width, got, std::move(out)};
        premultiply(band);
        out = std::move(band.rgba);
    }
    return true;
}

void aheadSize(int width, int height, float shownWidth, float shownHeight, int& toWidth, int& toHeight) {
    toWidth = width;
    toHeight = height;
    // Shrinking pays on pictures of a screen's size (a smaller one saves a
    // fraction of a millisecond, and would look a shade apart from the
    // renderer's own sampling of it). It costs about what decoding does:
    // past a backdrop of the 1x tier the two would outlast the GL context
    // they wait beside.
    constexpr int64_t kLeastPixels = 1 << 20, kMostPixels = 4 << 20;
    const int64_t pixels = int64_t(width) * int64_t(height);
    if (!(shownWidth > 0) || !(shownHeight > 0) || pixels < kLeastPixels || pixels > kMostPixels) return;
    const float scale = std::max(shownWidth / float(width), shownHeight / float(height));
    if (scale >= 0.9f) return;  // close to its own size: not worth a second picture
    // A hair under the exact size rounds to it, not a pixel over.
    toWidth = std::max(1, int(std::ceil(float(width) * scale - 0.01f)));
    toHeight = std::max(1, int(std::ceil(float(height) * scale - 0.01f)));
}

void decodeAhead(const std::vector<AheadPicture>& pictures) {
    constexpr int kBandRows = 64;
    for (const AheadPicture& want : pictures) {
        PngBands bands;
        std::string err;
        if (!bands.open(want.path, err)) continue;
        auto ahead = std::make_unique<Ahead>();
        aheadSize(bands.width(), bands.height(), want.shownWidth, want.shownHeight, ahead->width, ahead->height);
        const bool shrink = ahead->width != bands.width() || ahead->height != bands.height();
        std::optional<Shrinker> shrinker;
        if (shrink) shrinker.emplace(bands.width(), bands.height(), ahead->width, ahead->height);
        const size_t bandBytes = size_t(ahead->width) * 4 * kBandRows;
        std::vector<uint8_t> band, shrunk;
        bool ok = true;
        for (int y = 0; ok && y < bands.height();) {
            int got = 0;
            ok = bands.read(kBandRows, band, got, err) && got > 0;
            y += got;
            if (!ok) break;
            if (!shrink) {
                ahead->bands.push_back(std::move(band));
                continue;
            }
            // Shrunk rows go out in bands of at least as many rows.
            shrinker->add(band.data(), got, shrunk);
            if (shrunk.size() >= bandBytes || y == bands.height()) {
                ahead->bands.push_back(std::move(shrunk));
                shrunk = {};
            }
        }
        if (!ok) continue;
        AheadStore& store = aheadStore();
        std::lock_guard<std::mutex> hold(store.lock);
        store.pictures[want.path] = std::move(ahead);
    }
}

void dropDecodedAhead() {
    decltype(AheadStore::pictures) gone;
    AheadStore& store = aheadStore();
    std::lock_guard<std::mutex> hold(store.lock);
    gone.swap(store.pictures);
}

namespace {

// A shot's rows are deflated in strips on several threads: each strip is a
// deflate stream of its own that ends on a byte boundary (a sync flush), the
// last one finished, so that together they make one stream, whose checksum
// joins the strips' own.
constexpr int kStripRows = 48;

struct Strip {
    // Filter byte (none: the fastest, and shots compress well enough) and row, for each row.
    std::vector<uint8_t> raw;
    std::vector<uint8_t> packed;
    uLong adler = 1;
    z_off_t bytes = 0;  // of raw
    bool last = false;  // the stream's end
    bool ok = false;
};

void deflateStrip(Strip& strip) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    z.next_in = strip.raw.data();
    z.avail_in = uInt(strip.raw.size());
    // Shots pack to a few percent: the output grows only when it must (untouched memory costs nothing).
    size_t used = 0;
    int rc = Z_OK;
    do {
        strip.packed.resize(used + strip.raw.size() / 16 + 1024);
        z.next_out = strip.packed.data() + used;
        z.avail_out = uInt(strip.packed.size() - used);
        rc = deflate(&z, strip.last ? Z_FINISH : Z_SYNC_FLUSH);
        used = strip.packed.size() - z.avail_out;
    } while ((rc == Z_OK || rc == Z_BUF_ERROR) && z.avail_out == 0);
    strip.ok = strip.last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    strip.packed.resize(used);
    deflateEnd(&z);
    strip.adler = adler32(1, strip.raw.data(), uInt(strip.raw.size()));
    strip.bytes = z_off_t(strip.raw.size());
    strip.raw = {};
}

void putBig32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

bool writeChunk(FILE* f, const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    putBig32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    putBig32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
           std::fwrite(tail, 1, 4, f) == 4;
}

}  // namespace

bool writePngRows(const std::string& path, int w, int h, const std::function<const uint8_t*(int y)>& row,
                  std::string& err) {
    if (w <= 0 || h <= 0) {
        err = "writePng: no pixels to write";
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        err = "cannot write '" + path + "'";
        return false;
    }
    const size_t stride = size_t(w) * 4;
    const int strips = (h + kStripRows - 1) / kStripRows;
    // Strips in flight at once: enough to keep the threads busy, never the whole of a large frame.
    const size_t inFlight = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4) * 2;
    std::deque<std::pair<std::unique_ptr<Strip>, std::future<void>>> pending;
    uLong adler = 1;
    std::string why;

    uint8_t ihdr[13] = {};
    putBig32(ihdr, uint32_t(w));
    putBig32(ihdr + 4, uint32_t(h));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const uint8_t kZlibHead[2] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    bool ok = std::fwrite(kSignature, 1, 8, f.get()) == 8 && writeChunk(f.get(), "IHDR", ihdr, sizeof ihdr) &&
              writeChunk(f.get(), "IDAT", kZlibHead, 2);

    // Writes the oldest strip once its thread is done; the last one carries the checksum.
    auto writeOldest = [&] {
        auto& [strip, done] = pending.front();
        done.get();
        const bool last = strip->last;
        if (ok && !strip->ok) ok = false, why = "deflate failed";
        if (ok) {
            adler = adler32_combine(adler, strip->adler, strip->bytes);
            if (last) {
                uint8_t sum[4];
                putBig32(sum, uint32_t(adler));
                strip->packed.insert(strip->packed.end(), sum, sum + 4);
            }
            ok = writeChunk(f.get(), "IDAT", strip->packed.data(), strip->packed.size()) &&
                 (!last || writeChunk(f.get(), "IEND", nullptr, 0));
        }
        pending.pop_front();
    };
    for (int s = 0, y = 0; s < strips && ok; ++s) {
        auto strip = std::make_unique<Strip>();
        const int rows = std::min(kStripRows, h - y);
        strip->raw.resize(size_t(rows) * (stride + 1));
        for (int r = 0; r < rows; ++r, ++y) {
            const uint8_t* src = row(y);
            if (!src) {
                ok = false;
                why = "no rows to write";
                break;
            }
            strip->raw[size_t(r) * (stride + 1)] = 0;
            std::memcpy(&strip->raw[size_t(r) * (stride + 1) + 1], src, stride);
        }
        if (!ok) break;
        strip->last = s + 1 == strips;
        Strip& job = *strip;
        std::future<void> done;
        try {
            done = std::async(std::launch::async, [&job] { deflateStrip(job); });
        } catch (const std::system_error&) {
            done = std::async(std::launch::deferred, [&job] { deflateStrip(job); });
        }
        pending.emplace_back(std::move(strip), std::move(done));
        if (pending.size() >= inFlight) writeOldest();
    }
    while (!pending.empty()) writeOldest();
    const bool flushed = std::fflush(f.get()) == 0;
    if (!ok || !flushed) {
        err = "cannot write '" + path + "'" + (why.empty() ? std::string() : ": " + why);
        return false;
    }
    return true;
}

}  // namespace soothe::render

namespace soothe {

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err) {
    // The product is taken in size_t so that it does not overflow int. Zero or negative sizes pass
    // this test and are turned down by writePngRows.
    if (w > 0 && h > 0 && rgba.size() < size_t(w) * size_t(h) * 4) {
        err = "writePng: no pixels to write";
        return false;
    }
    return render::writePngRows(
        path, w, h, [&](int y) { return &rgba[size_t(y) * size_t(w) * 4]; }, err);
}

}  // namespace soothe
