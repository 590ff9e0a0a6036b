// Reads a file or a stream from its start to its end in a thread of its
// own, a few blocks ahead of the code that takes them: the disk and the
// kernel's copy work while the caller works on the bytes before.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/page_buffer.h"

class block_reader {
public:
    // `stream`: a pipe or device, whose bytes are handed on as they come;
    // a file's come a whole block at a time.
    block_reader(int handle, bool stream, size_t block_size, int blocks);
    ~block_reader();
    block_reader(const block_reader&) = delete;
    block_reader& operator=(const block_reader&) = delete;

    // The next block, valid until the next call: its bytes in `bytes` and
    // its length; 0 at the end, -1 on a read error.
    long next(const unsigned char*& bytes);

private:
    struct slot {
        std::unique_ptr<page_buffer> buffer;
        long length = 0;
    };
    void read_all();

    int handle_;
    bool stream_;
    std::vector<slot> slots_;
    std::mutex mutex_;
    std::condition_variable filled_, emptied_;
    size_t ready_ = 0;  // slots read and not yet given back, from taken_ on
    size_t taken_ = 0;  // the slot the caller has, or will have next
    bool holding_ = false;
    // Each side sleeps only when it must and is woken only then: the reader
    // when half the slots are free again.
    bool reader_waits_ = false, caller_waits_ = false;
    bool stopping_ = false;
    std::thread reader_;
};
