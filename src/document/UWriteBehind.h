#pragma once

#include "document/UByteWriter.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Hands a writer's pieces to a sink on a thread of its own, so that the next pieces are made
// while the ones before are written and read back: an export of a long list spent as long
// making its rows as writing them, one after the other. Pieces reach the sink whole and in
// order, one at a time. Whatever the sink raises comes back to the maker at its next piece or
// at Finish, and no piece goes to the sink after that. The maker waits only when a few
// megabytes wait for the sink: on a busy machine a maker that waited for the sink's thread at
// every piece lost more time than the thread saved.
//
// Only Finish makes sure that every piece reached the sink. Declare the writer after what its
// sink writes to: its destructor waits for the piece under way and drops those still waiting,
// so a maker that raised leaves no thread at work on a file being removed.
class TWriteBehind {
public:
    explicit TWriteBehind(TByteSink sink);
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    // The sink for the writer: it copies the piece, so the writer may reuse its buffer at once.
    TByteSink Sink() {
        return [this](QByteArrayView piece) { Put(piece); };
    }
    // Returns once every piece went through the sink; raises what the sink raised.
    void Finish();

private:
    static constexpr size_t MaxWaiting = 16;

    void Put(QByteArrayView piece);
    void Run();
    // Raises what the sink raised, with the lock held.
    void RaiseFailure();

    TByteSink FSink;
    std::mutex FMutex;
    std::condition_variable FChanged;
    // The pieces that wait for the sink, first first; the sink's thread hands the arrays back
    // to FSpare, so that they keep their memory from piece to piece.
    std::deque<QByteArray> FWaiting;
    std::vector<QByteArray> FSpare;
    bool FSinkBusy = false;
    bool FStop = false;
    std::exception_ptr FFailure;
    std::thread FThread;
};
