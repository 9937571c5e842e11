#pragma once
// zlib streams (what PNG's IDAT chunks hold), inflated and deflated a piece
// at a time so that no picture has to exist whole in memory. Built on
// Intel's ISA-L where it is installed (Debian: libisal-dev), which inflates
// the art about four times and deflates shots about five times faster than
// zlib; else on zlib.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace soothe::render {

class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const;
    // The next piece of the stream; kept until output() has used it up.
    void input(const uint8_t* data, size_t size);
    // Fills up to `size` bytes: returns how many, or -1 for a broken stream.
    // Fewer than asked means it needs more input, or the stream `ended`.
    long output(uint8_t* out, size_t size, bool& ended);

private:
    struct State;
    std::unique_ptr<State> s_;
};

class Deflater {
public:
    using Sink = std::function<bool(const uint8_t* data, size_t size)>;
    // Output goes to `sink` a buffer at a time; the fastest level, as shots
    // are made to be looked at, not shipped.
    explicit Deflater(Sink sink);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // `last` ends the stream. False when the stream or the sink failed.
    bool write(const uint8_t* data, size_t size, bool last);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace soothe::render
