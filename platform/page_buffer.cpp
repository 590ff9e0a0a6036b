#include "platform/page_buffer.h"

#include <cstdlib>
#include <new>
#include <unistd.h>

static size_t page_size() {
    long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : 4096;
}

page_buffer::page_buffer(size_t size) : length(size) {
    const size_t page = page_size();
    // aligned_alloc wants a whole number of pages.
    bytes = static_cast<unsigned char*>(std::aligned_alloc(page, (size + page - 1) / page * page + (size ? 0 : page)));
    if (!bytes) throw std::bad_alloc();
}

page_buffer::~page_buffer() { std::free(bytes); }
