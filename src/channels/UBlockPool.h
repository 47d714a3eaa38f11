#pragma once

// Places for the objects a list makes and frees by the hundred thousand: its channels and the
// nodes of its tree. Opening a list makes 100,000 of each and frees the 100,000 of the list
// before; one heap allocation each cost more than reading the file, most of it in freeing
// (the heap merges each freed object with its neighbours). They are carved from blocks
// instead, and a freed object's place goes on a list for the next one made. Blocks are never
// handed back: the next list opened fills them again. Each thread keeps its own list of free
// places, so an object may be freed on another thread than the one that made it.
//
// A class takes its places from here with an operator new and delete of its own that call
// Take and Give (see TChannel).
//
// Under AddressSanitizer the objects come from the heap, so that it still sees one used after
// it was freed.

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_BLOCK_POOL 0
#endif
#endif
#ifndef ORVANE_BLOCK_POOL
#define ORVANE_BLOCK_POOL 1
#endif

template <typename T> class TBlockPool {
public:
    static void* Take(std::size_t size) {
#if ORVANE_BLOCK_POOL
        // A class derived from T, should there be one, is not the size of a place.
        if (size == sizeof(T))
            return t_places.Take();
#endif
        return ::operator new(size);
    }
    static void Give(void* object, std::size_t size) noexcept {
#if ORVANE_BLOCK_POOL
        if (object && size == sizeof(T)) {
            t_places.Give(object);
            return;
        }
#endif
        ::operator delete(object);
    }

private:
    union TPlace {
        TPlace* NextFree;
        alignas(T) std::byte Bytes[sizeof(T)];
    };

    struct TPlaces {
        TPlace* Free = nullptr;
        // The part of the newest block no object has used yet.
        TPlace* Unused = nullptr;
        TPlace* BlockEnd = nullptr;

        void* Take() {
            if (TPlace* place = Free) {
                Free = place->NextFree;
                return place;
            }
            if (Unused == BlockEnd) {
                constexpr std::size_t BlockPlaces = 4096;
                Unused = static_cast<TPlace*>(::operator new(BlockPlaces * sizeof(TPlace)));
                BlockEnd = Unused + BlockPlaces;
            }
            return Unused++;
        }
        void Give(void* object) {
            auto* place = static_cast<TPlace*>(object);
            place->NextFree = Free;
            Free = place;
        }
    };

    static inline thread_local TPlaces t_places;
};
