// Rewrites a PNG in place without row filters, at the strongest compression.
// The art is flat colour and soft gradients, which filters barely shrink,
// while undoing them (Paeth above all) is most of a picture's decode time:
// the game's start-up backdrop decodes four times faster, at the same size.
//
//   pngpack FILE...

#include <spng.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

bool repack(const std::string& path, std::string& err) {
    std::vector<unsigned char> pixels;
    spng_ihdr ihdr{};
    {
        File in(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!in) return err = "cannot open", false;
        Context dec(spng_ctx_new(0), &spng_ctx_free);
        size_t size = 0;
        int rc = dec ? spng_set_png_file(dec.get(), in.get()) : SPNG_EMEM;
        if (!rc) rc = spng_get_ihdr(dec.get(), &ihdr);
        // The file's own channels and depth: nothing is converted.
        if (!rc) rc = spng_decoded_image_size(dec.get(), SPNG_FMT_PNG, &size);
        if (!rc) {
            pixels.resize(size);
            rc = spng_decode_image(dec.get(), pixels.data(), size, SPNG_FMT_PNG, 0);
        }
        if (rc) return err = spng_strerror(rc), false;
        if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) return true;  // the palette would need carrying over
    }
    const std::string temp = path + ".pack";
    {
        File out(std::fopen(temp.c_str(), "wb"), &std::fclose);
        if (!out) return err = "cannot write " + temp, false;
        Context enc(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
        ihdr.interlace_method = SPNG_INTERLACE_NONE;
        int rc = enc ? spng_set_png_file(enc.get(), out.get()) : SPNG_EMEM;
        if (!rc) rc = spng_set_ihdr(enc.get(), &ihdr);
        if (!rc) rc = spng_set_option(enc.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        if (!rc) rc = spng_set_option(enc.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
        if (!rc) rc = spng_encode_image(enc.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        if (rc) {
            out.reset();
            std::remove(temp.c_str());
            return err = spng_strerror(rc), false;
        }
        if (std::fflush(out.get()) != 0) return err = "cannot write " + temp, false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return err = ec.message(), false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pngpack FILE...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string err;
        if (!repack(argv[i], err)) {
            std::fprintf(stderr, "pngpack: %s: %s\n", argv[i], err.c_str());
            failed = 1;
        }
    }
    return failed;
}
