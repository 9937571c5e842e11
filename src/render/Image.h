#pragma once
// CPU-side pictures: PNG decoding into premultiplied RGBA, PNG writing, and
// edge extrusion so atlas neighbours never bleed into a sprite's border.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace soothe::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// A decoded sprite file, at the file's own size.
struct Picture {
    Image image;
    int sourceWidth = 0, sourceHeight = 0;
};

// Loads a PNG with its colour premultiplied by alpha.
bool loadPicture(const std::string& path, Picture& out, std::string& err);
// Loads a PNG as straight RGBA.
bool loadPng(const std::string& path, Image& out, std::string& err);
// What a decoder reports for a PNG it cannot read: "cannot read 'a.png': why".
std::string pngReadError(const std::string& path, const std::string& why);
void premultiply(Image& image);

// Reads a PNG a band of rows at a time into premultiplied RGBA, so that a
// large picture is never in memory whole (interlaced files are refused).
// A picture decoded ahead (below) is handed out from memory instead, each
// band let go once read.
class PngBands {
public:
    PngBands();
    ~PngBands();
    PngBands(PngBands&&) noexcept;
    PngBands& operator=(PngBands&&) noexcept;
    // Reads the header; `err` names the file on failure.
    bool open(const std::string& path, std::string& err);
    int width() const;
    int height() const;
    // Up to `rows` more rows (fewer at the end) into `out`, which is resized
    // to them; false on a read error.
    bool read(int rows, std::vector<uint8_t>& out, int& got, std::string& err);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
// Large pictures decoded ahead of their first draw: the driver's first shot
// decodes those it shows while the GL context is still being made, and the
// band reader takes them from here. A picture shown well below its own size
// is decoded at the size shown (the texture, its upload and its memory
// shrink with it; whoever shows it larger later reads the file again). Safe
// from any thread. A file that fails is left for the real read to report.
struct AheadPicture {
    std::string path;
    float shownWidth = 0, shownHeight = 0;  // screen pixels; 0: at the file's own size
};
void decodeAhead(const std::vector<AheadPicture>& pictures);
// The size `decodeAhead` decodes a width x height picture at when it shows
// shownWidth x shownHeight: its own, unless both sides show under 90 % of
// it and the picture is about a screen's size (1 to 4 Mpx, a 1x backdrop).
void aheadSize(int width, int height, float shownWidth, float shownHeight, int& toWidth, int& toHeight);
// Lets go of what was decoded ahead and not read (once the frame is drawn).
void dropDecodedAhead();

// A copy with `pad` pixels added on every side, filled by repeating the edge
// pixels (so linear filtering at the border samples the sprite itself).
Image extruded(const Image& image, int pad);
// Half the size (rounded up), each pixel the average of the 2x2 block it
// covers: one mipmap level from the one above.
Image halved(const Image& image);

// Shrinks a picture a row at a time, as it decodes: each pixel of the
// smaller picture is the average of the area of the larger one it covers
// (premultiplied colour averages without dark fringes).
class Shrinker {
public:
    Shrinker(int fromWidth, int fromHeight, int toWidth, int toHeight);
    // Takes the next `rows` rows of the larger picture and appends the rows
    // of the smaller one they complete to `out`.
    void add(const uint8_t* rgba, int rows, std::vector<uint8_t>& out);

private:
    void emit(std::vector<uint8_t>& out);
    int fromWidth_, fromHeight_, toWidth_, toHeight_;
    double rowsPerRow_;                 // rows of the larger picture a row of the smaller covers
    int taps_ = 0;                      // columns of the larger picture a column of the smaller reads
    std::vector<int> firstColumn_;      // of each column of the smaller picture
    std::vector<float> columnWeights_;  // taps_ per column of the smaller picture
    std::vector<float> line_;           // the current row of the larger picture, four channels a pixel
    std::vector<float> across_;         // the same row, shrunk across
    std::vector<float> sum_;            // the row of the smaller picture being gathered
    int rowIn_ = 0, rowOut_ = 0;
};
// Writes a `w` x `h` RGBA PNG whose rows `row(y)` hands over top to bottom
// (each valid until the next call; null to give up).
bool writePngRows(const std::string& path, int w, int h, const std::function<const uint8_t*(int y)>& row,
                  std::string& err);

}  // namespace soothe::render

namespace soothe {
// Writes top-to-bottom RGBA rows as a PNG file.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err);
}  // namespace soothe
