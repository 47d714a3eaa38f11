#pragma once

#include <cstddef>

// Where channels live. Opening a list of 100,000 channels made them one allocation each and,
// when the next list came, freed them one by one: the allocator took about as long as reading
// the file. While a list is read, its channels are made side by side in blocks of a few hundred
// instead, and a block goes back when the last of its channels is deleted, on whatever thread.
// Channels made anywhere else come from the heap as before; both kinds are deleted the same
// way, so the rest of the program does not know the difference.
namespace ChannelMemory {

inline constexpr std::size_t Alignment = 8;

// Memory for an object of size bytes aligned for up to Alignment: from the blocks of this
// thread's TChannelBlockScope while one lives, else from the heap.
void* Allocate(std::size_t size);
// Gives back what Allocate(size) gave.
void Release(void* object, std::size_t size) noexcept;
// Blocks in use in the whole program: being filled, or holding a channel not yet deleted.
std::size_t BlocksInUse();

} // namespace ChannelMemory

// While it lives, channels made on this thread come from blocks. Scopes may nest; the inner
// one takes over until it ends.
class TChannelBlockScope {
public:
    TChannelBlockScope();
    ~TChannelBlockScope();
    TChannelBlockScope(const TChannelBlockScope&) = delete;
    TChannelBlockScope& operator=(const TChannelBlockScope&) = delete;

    // About count more channels will be made: a short list takes a block of its size, not one
    // of the full size.
    void Expect(std::size_t count) { FExpected = count; }

    struct TBlock;

private:
    friend void* ChannelMemory::Allocate(std::size_t size);

    TBlock* FBlock = nullptr; // the block being filled
    TChannelBlockScope* FOuter = nullptr;
    std::size_t FExpected = 0; // 0: not known
};
