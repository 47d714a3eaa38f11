#include "channels/UChannelMemory.h"

#include <algorithm>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORVANE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ORVANE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ORVANE_POISON(address, size) ((void)(address), (void)(size))
#define ORVANE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

struct TChannelBlockScope::TBlock {
    // Objects handed out and not yet given back, and one more while the block is being filled.
    std::atomic<std::size_t> Live{1};
    char* Next = nullptr;
    char* End = nullptr;
    std::size_t Bytes = 0;
};

namespace {

using TBlock = TChannelBlockScope::TBlock;

// Every object is preceded by the block it came from, or by nullptr when it came from the
// heap.
constexpr std::size_t HeaderSize = ChannelMemory::Alignment;
static_assert(sizeof(TBlock*) <= HeaderSize);

constexpr std::size_t RoundUp(std::size_t size) {
    return (size + HeaderSize - 1) / HeaderSize * HeaderSize;
}

// Small enough for the heap to hand out from memory it already has, the way it hands out
// single channels, rather than from pages of its own the system must find first.
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t BlockHead = RoundUp(sizeof(TBlock));

thread_local TChannelBlockScope* t_scope = nullptr;
std::atomic<std::size_t> g_blocksInUse{0};

TBlock* NewBlock(std::size_t bytes) {
    void* memory = ::operator new(bytes);
    auto* block = new (memory) TBlock;
    block->Bytes = bytes;
    block->Next = static_cast<char*>(memory) + BlockHead;
    block->End = static_cast<char*>(memory) + bytes;
    // What is not handed out yet is off limits to the sanitizer build, as the heap's is.
    ORVANE_POISON(block->Next, std::size_t(block->End - block->Next));
    g_blocksInUse.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Unref(TBlock* block) noexcept {
    if (block->Live.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const std::size_t bytes = block->Bytes;
    ORVANE_UNPOISON(block, bytes);
    block->~TBlock();
    ::operator delete(static_cast<void*>(block), bytes);
    g_blocksInUse.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace

void* ChannelMemory::Allocate(std::size_t size) {
    const std::size_t slot = HeaderSize + RoundUp(size);
    TChannelBlockScope* scope = t_scope;
    if (!scope || slot > BlockBytes - BlockHead) {
        auto* at = static_cast<char*>(::operator new(HeaderSize + size));
        *reinterpret_cast<TBlock**>(at) = nullptr;
        return at + HeaderSize;
    }
    TBlock* block = scope->FBlock;
    if (!block || std::size_t(block->End - block->Next) < slot) {
        const std::size_t wanted = scope->FExpected > 0 ? scope->FExpected : BlockBytes / slot;
        TBlock* fresh = NewBlock(std::min(BlockBytes, BlockHead + wanted * slot));
        if (block)
            Unref(block);
        block = scope->FBlock = fresh;
    }
    if (scope->FExpected > 0)
        --scope->FExpected;
    char* at = block->Next;
    block->Next += slot;
    block->Live.fetch_add(1, std::memory_order_relaxed);
    ORVANE_UNPOISON(at, slot);
    *reinterpret_cast<TBlock**>(at) = block;
    return at + HeaderSize;
}

void ChannelMemory::Release(void* object, std::size_t size) noexcept {
    if (!object)
        return;
    char* at = static_cast<char*>(object) - HeaderSize;
    TBlock* block = *reinterpret_cast<TBlock**>(at);
    if (!block) {
        ::operator delete(at, HeaderSize + size);
        return;
    }
    // A channel used after its deletion is found by the sanitizer build as on the heap.
    ORVANE_POISON(at, HeaderSize + RoundUp(size));
    Unref(block);
}

std::size_t ChannelMemory::BlocksInUse() {
    return g_blocksInUse.load(std::memory_order_relaxed);
}

TChannelBlockScope::TChannelBlockScope() : FOuter(t_scope) {
    t_scope = this;
}

TChannelBlockScope::~TChannelBlockScope() {
    t_scope = FOuter;
    if (FBlock)
        Unref(FBlock);
}
