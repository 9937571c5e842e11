#include "render/PictureLoader.h"

#include <algorithm>

#include "render/AtlasPages.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace soothe::render {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // a thread that never starts would be waited for
#else
constexpr bool kThreads = true;
#endif
}  // namespace

PictureLoader::PictureLoader(int workers) : workerCount_(kThreads ? std::max(workers, 1) : 0) {
#if defined(__GLIBC__)
    // Decoded pictures are megabytes that live a few frames, made on the
    // workers' own heaps: mapped each for itself, a freed one goes back to
    // the system (the allocator would otherwise raise the bar for mapping
    // and keep them in heaps it cannot trim).
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

PictureLoader::Decoded PictureLoader::decode(const std::string& file, const PictureUse& use) {
    Decoded d;
    if (!loadPicture(file, d.picture, d.error)) {
        d.picture = {};
        return d;
    }
    Image& im = d.picture.image;
    const int side = std::max(im.width, im.height) + 2 * use.padding;
    if (use.mipmapped && side <= use.largestSide) {
        d.levels = AtlasPages::mipLevels(im, use.padding);
        im.rgba = {};  // level 0 has them, and a picture waiting to go up is megabytes
    }
    return d;
}

PictureLoader::Ticket PictureLoader::request(const std::string& file, const PictureUse& use) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = next_++;
        queue_.push_back({ticket, file, use});
        if (int(workers_.size()) < workerCount_ && workers_.size() < queue_.size() + busy_.size())
            workers_.emplace_back([this] { work(); });
    }
    changed_.notify_one();
    return ticket;
}

void PictureLoader::work() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Behind the frame and the GPU driver's threads: decoding ahead may wait, a frame may not.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_.insert(job.ticket);
        lock.unlock();
        Decoded d = decode(job.file, job.use);
        lock.lock();
        busy_.erase(job.ticket);
        if (dropped_.erase(job.ticket) == 0) done_.emplace(job.ticket, std::move(d));
        changed_.notify_all();
    }
}

bool PictureLoader::poll(Ticket ticket, Decoded& out) {
    if (workerCount_ == 0) {  // nobody decodes meanwhile: now, then
        out = wait(ticket);
        return true;
    }
    std::lock_guard lock(mutex_);
    const auto it = done_.find(ticket);
    if (it == done_.end()) return false;
    out = std::move(it->second);
    done_.erase(it);
    return true;
}

PictureLoader::Decoded PictureLoader::wait(Ticket ticket) {
    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.ticket == ticket; });
    if (queued != queue_.end()) {
        const Job job = std::move(*queued);
        queue_.erase(queued);
        lock.unlock();
        return decode(job.file, job.use);
    }
    changed_.wait(lock, [&] { return !busy_.count(ticket); });
    Decoded d;
    if (const auto it = done_.find(ticket); it != done_.end()) {
        d = std::move(it->second);
        done_.erase(it);
    } else {
        d.error = "picture request " + std::to_string(ticket) + " is unknown";
    }
    return d;
}

void PictureLoader::cancel(Ticket ticket) {
    std::lock_guard lock(mutex_);
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.ticket == ticket; });
    if (queued != queue_.end()) queue_.erase(queued);
    done_.erase(ticket);
    if (busy_.count(ticket)) dropped_.insert(ticket);
}

void PictureLoader::cancelAll() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    done_.clear();
    dropped_.insert(busy_.begin(), busy_.end());
}

size_t PictureLoader::outstanding() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + done_.size() + busy_.size() - dropped_.size();
}

}  // namespace soothe::render
