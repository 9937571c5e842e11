/*
 * Feeds data through one of two back ends, picked at compile time, behind the same two classes.
 * Decoding is pulled: input() lends a piece and output() is called until it comes back short, then
 * the next piece is lent. Encoding is pushed: write() uses up its whole piece before returning and
 * passes the result to the sink from one reused 64 KiB buffer. All stream state lives in the
 * heap-held State.
 */
#include "render/Deflate.h"

#include <vector>

#if SOOTHE_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

namespace soothe::render {

constexpr size_t kOutBuffer = 1 << 16;

#if SOOTHE_HAVE_ISAL

struct Inflater::State {
    inflate_state st{};
};

Inflater::Inflater() : s_(std::make_unique<State>()) {
    isal_inflate_init(&s_->st);
    s_->st.crc_flag = ISAL_ZLIB;
}

bool Inflater::ok() const { return true; }

void Inflater::input(const uint8_t* data, size_t size) {
    // The bytes are borrowed, not copied, and the cast is there only because the C struct's
    // pointer is not const. The count is 32 bits wide, so a piece must stay below 4 GiB.
    s_->st.next_in = const_cast<uint8_t*>(data);
    s_->st.avail_in = uint32_t(size);
}

long Inflater::output(uint8_t* out, size_t size, bool& ended) {
    s_->st.next_out = out;
    s_->st.avail_out = uint32_t(size);
    // Only negative codes mean broken data; running out of input or of room is not an error.
    if (isal_inflate(&s_->st) < 0) return -1;
    ended = s_->st.block_state == ISAL_BLOCK_FINISH;
    return long(size - s_->st.avail_out);
}

struct Deflater::State {
    isal_zstream zs{};
    std::vector<uint8_t> levelBuffer = std::vector<uint8_t>(ISAL_DEF_LVL1_DEFAULT);
    std::vector<uint8_t> out = std::vector<uint8_t>(kOutBuffer);
    Sink sink;
};

Deflater::Deflater(Sink sink) : s_(std::make_unique<State>()) {
    s_->sink = std::move(sink);
    isal_deflate_init(&s_->zs);
    s_->zs.level = 1;
    // The stream keeps a raw pointer into levelBuffer, so that vector must not be resized while
    // the stream is in use.
    s_->zs.level_buf = s_->levelBuffer.data();
    s_->zs.level_buf_size = uint32_t(s_->levelBuffer.size());
    s_->zs.gzip_flag = IGZIP_ZLIB;
}

bool Deflater::write(const uint8_t* data, size_t size, bool last) {
    isal_zstream& zs = s_->zs;
    zs.next_in = const_cast<uint8_t*>(data);
    zs.avail_in = uint32_t(size);
    zs.end_of_stream = last;
    // Goes round again while input is left, while the buffer came back full (more may be waiting),
    // or, on the last piece, until the stream's end is written. 150,000 compressed bytes reach the
    // sink as 65,536, 65,536 and 18,928.
    do {
        zs.next_out = s_->out.data();
        zs.avail_out = uint32_t(s_->out.size());
        if (isal_deflate(&zs) != COMP_OK) return false;
        const size_t n = s_->out.size() - zs.avail_out;
        if (n > 0 && !s_->sink(s_->out.data(), n)) return false;
    } while (zs.avail_in > 0 || zs.avail_out == 0 || (last && zs.internal_state.state != ZSTATE_END));
    return true;
}

#else

struct Inflater::State {
    z_stream zs{};
    bool ok = false;
};

Inflater::Inflater() : s_(std::make_unique<State>()) { s_->ok = inflateInit(&s_->zs) == Z_OK; }

bool Inflater::ok() const { return s_->ok; }

void Inflater::input(const uint8_t* data, size_t size) {
    s_->zs.next_in = const_cast<Bytef*>(data);
    s_->zs.avail_in = uInt(size);
}

long Inflater::output(uint8_t* out, size_t size, bool& ended) {
    s_->zs.next_out = out;
    s_->zs.avail_out = uInt(size);
    const int r = inflate(&s_->zs, Z_NO_FLUSH);
    // Z_BUF_ERROR only says that no progress was possible, typically because the input is used up,
    // so it counts as a short read.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return -1;
    ended = r == Z_STREAM_END;
    return long(size - s_->zs.avail_out);
}

struct Deflater::State {
    z_stream zs{};
    bool ok = false;
    std::vector<uint8_t> out = std::vector<uint8_t>(kOutBuffer);
    Sink sink;
};

Deflater::Deflater(Sink sink) : s_(std::make_unique<State>()) {
    s_->sink = std::move(sink);
    s_->ok = deflateInit(&s_->zs, 1) == Z_OK;
}

bool Deflater::write(const uint8_t* data, size_t size, bool last) {
    if (!s_->ok) return false;
    z_stream& zs = s_->zs;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    int r = Z_OK;
    do {
        zs.next_out = s_->out.data();
        zs.avail_out = uInt(s_->out.size());
        r = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it comes up when the previous round filled the buffer
        // exactly and nothing was left, and then n is 0 and the loop ends.
        if (r == Z_STREAM_ERROR) return false;
        const size_t n = s_->out.size() - zs.avail_out;
        if (n > 0 && !s_->sink(s_->out.data(), n)) return false;
    } while (zs.avail_out == 0 || (last && r != Z_STREAM_END));
    return true;
}

#endif

Inflater::~Inflater() {
#if !SOOTHE_HAVE_ISAL
    // Only a stream that was initialised has zlib memory to free.
    if (s_->ok) inflateEnd(&s_->zs);
#endif
}

Deflater::~Deflater() {
#if !SOOTHE_HAVE_ISAL
    if (s_->ok) deflateEnd(&s_->zs);
#endif
}

}  // namespace soothe::render
