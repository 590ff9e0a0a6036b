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
    emptied_.notify_one();
    reader_.join();
}

void block_reader::read_all() {
    for (size_t i = 0;; i = (i + 1) % slots_.size()) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            while (ready_ == slots_.size() && !stopping_) {
                reader_waits_ = true;
                emptied_.wait(lock);
            }
            if (stopping_) return;
        }
        page_buffer& b = *slots_[i].buffer;
        const long got = stream_ ? file_read_some(handle_, b.data(), b.size()) : file_read(handle_, b.data(), b.size());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[i].length = got;
            ++ready_;
            if (caller_waits_) {
                caller_waits_ = false;
                filled_.notify_one();
            }
        }
        if (got <= 0) return;  // the end, or a read error: nothing follows
    }
}

long block_reader::next(const unsigned char*& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (holding_) {
        if (slots_[taken_].length <= 0) return slots_[taken_].length;  // the end stays the end
        --ready_;
        taken_ = (taken_ + 1) % slots_.size();
        holding_ = false;
        if (reader_waits_ && ready_ <= slots_.size() / 2) {
            reader_waits_ = false;
            emptied_.notify_one();
        }
    }
    while (ready_ == 0) {
        caller_waits_ = true;
        filled_.wait(lock);
    }
    holding_ = true;
    bytes = slots_[taken_].buffer->data();
    return slots_[taken_].length;
}
