#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

// Where each of many objects stands, found by its address: one flat table, filled once and
// read many times while a whole list is compared or put back. Unlike a node-based hash map it
// allocates twice in all, which matters when the list has 100,000 channels.
class TPositionTable {
public:
    explicit TPositionTable(size_t count) {
        size_t capacity = 16;
        int bits = 4;
        while (capacity < count * 2) {
            capacity *= 2;
            ++bits;
        }
        FMask = capacity - 1;
        FShift = 64 - bits;
        FKeys.assign(capacity, nullptr);
        FValues.resize(capacity);
    }

    // A key is inserted once; null keys are not kept.
    void Insert(const void* key, qint32 value) {
        if (!key)
            return;
        size_t slot = SlotOf(key);
        while (FKeys[slot] && FKeys[slot] != key)
            slot = (slot + 1) & FMask;
        FKeys[slot] = key;
        FValues[slot] = value;
    }

    // The position of key, or -1 when it was not inserted.
    qint32 Find(const void* key) const {
        if (!key)
            return -1;
        for (size_t slot = SlotOf(key);; slot = (slot + 1) & FMask) {
            if (FKeys[slot] == key)
                return FValues[slot];
            if (!FKeys[slot])
                return -1;
        }
    }

private:
    size_t SlotOf(const void* key) const {
        // Heap addresses share their low bits; the multiplication spreads the rest.
        const std::uint64_t bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) >> 4;
        return size_t((bits * 0x9E3779B97F4A7C15ull) >> FShift);
    }

    size_t FMask = 0;
    int FShift = 60;
    std::vector<const void*> FKeys;
    std::vector<qint32> FValues;
};
