#include "platform/block_reader.h"

#include "platform/files.h"

block_reader::block_reader(int handle, bool stream, size_t block_size, int blocks)
    : handle_(handle), stream_(stream), slots_(static_cast<size_t>(blocks)) {
    for (slot& s : slots_) s.buffer = std::make_unique<page_buffer>(block_size);
    reader_ = std::thread([this] { read_all(); });
}

block_reader::~block_reader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
}

void block_reader::read_all() {
    for (size_t i = 0;; i = (i + 1) % slots_.size()) {
        slot& s = slots_[i];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !s.full || stopping_; });
            if (stopping_) return;
        }
        page_buffer& b = *s.buffer;
        const long got = stream_ ? file_read_some(handle_, b.data(), b.size()) : file_read(handle_, b.data(), b.size());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            s.length = got;
            s.full = true;
        }
        changed_.notify_all();
        if (got <= 0) return;  // the end, or a read error: nothing follows
    }
}

long block_reader::next(const unsigned char*& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holding_) {
        slot& done = slots_[taken_];
        if (done.length <= 0) return done.length;  // the end stays the end
        done.full = false;
        taken_ = (taken_ + 1) % slots_.size();
        changed_.notify_all();
    }
    slot& s = slots_[taken_];
    changed_.wait(lock, [&] { return s.full; });
    holding_ = true;
    bytes = s.buffer->data();
    return s.length;
}
