// Room for a record's fields: the block one record gives back is the next
// one's, so that records made one after another take no new room from the
// heap. One block is kept a thread.
#pragma once
#include <cstddef>
#include <new>

struct spare_block {
    void* block = nullptr;
    size_t size = 0;
    ~spare_block() { ::operator delete(block); }
};

inline spare_block& thread_spare() {
    thread_local spare_block spare;
    return spare;
}

template <class T>
struct field_room {
    using value_type = T;
    field_room() = default;
    template <class U>
    field_room(const field_room<U>&) {}

    T* allocate(size_t n) {
        spare_block& s = thread_spare();
        if (s.block && s.size == n * sizeof(T)) {
            void* p = s.block;
            s.block = nullptr;
            return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    // The block given back last is kept: the size records take now.
    void deallocate(T* p, size_t n) {
        spare_block& s = thread_spare();
        if (s.block) ::operator delete(s.block);
        s.block = p;
        s.size = n * sizeof(T);
    }
    template <class U>
    bool operator==(const field_room<U>&) const {
        return true;
    }
};
