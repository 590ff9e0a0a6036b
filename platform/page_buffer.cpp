#include "platform/page_buffer.h"

#include <cstdlib>
#include <new>
#include <unistd.h>

static size_t page_size() {
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

unsigned char* page_buffer::take() {
    const size_t page = page_size();
    // aligned_alloc wants a whole number of pages.
    bytes =
        static_cast<unsigned char*>(std::aligned_alloc(page, (length + page - 1) / page * page + (length ? 0 : page)));
    if (!bytes) throw std::bad_alloc();
    return bytes;
}

page_buffer::~page_buffer() { std::free(bytes); }
