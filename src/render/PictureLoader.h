#pragma once
// Decodes sprite files into premultiplied pixels on worker threads, in the
// order they were asked for, so that the next scene's pictures are ready
// before it is drawn. A picture needed before its turn is taken off the
// queue and decoded on the caller's thread (the caller waits for a worker
// only when one is already at that picture). Where there are no threads (a
// page built without them) a picture is decoded when it is taken.
// Workers start on the first request: a run that never asks for one has no
// extra thread. A picture bound for a page with mipmaps has its levels made
// by the worker too, so that the GL thread only sends them.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/Image.h"

namespace soothe::render {

// What a picture is for: a packed one on a page with mipmaps comes with the
// page's levels (AtlasPages::mipLevels), one that goes alone without.
struct PictureUse {
    bool mipmapped = false;
    int padding = 0;      // the atlas's, around every packed picture
    int largestSide = 0;  // padded sides over this go alone
};

class PictureLoader {
public:
    using Ticket = uint64_t;  // 0: none
    struct Decoded {
        Picture picture;  // with `levels`, its size only: level 0 holds the pixels
        std::vector<Image> levels;
        std::string error;  // set when the file could not be read
        bool ok() const { return picture.image.width > 0; }
    };

    explicit PictureLoader(int workers = 2);
    ~PictureLoader();  // stops the workers; what nobody took is dropped
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    Ticket request(const std::string& file, const PictureUse& use = {});
    // Takes the picture when it is decoded, without waiting; false while it is not.
    bool poll(Ticket ticket, Decoded& out);
    // Takes the picture, decoding it here if no worker has begun it yet.
    Decoded wait(Ticket ticket);
    // Forgets a request (a picture decoding now is dropped when done).
    void cancel(Ticket ticket);
    void cancelAll();
    // Requests not yet taken.
    size_t outstanding() const;

private:
    struct Job {
        Ticket ticket;
        std::string file;
        PictureUse use;
    };
    void work();
    static Decoded decode(const std::string& file, const PictureUse& use);

    int workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::unordered_set<Ticket> busy_, dropped_;  // being decoded; of those, cancelled
    std::unordered_map<Ticket, Decoded> done_;
    std::vector<std::thread> workers_;
    Ticket next_ = 1;
    bool stopping_ = false;
};

}  // namespace soothe::render
