#pragma once

#include "document/UByteWriter.h"

#include <QByteArray>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

// Hands a writer's pieces to a sink on a thread of its own, so that the next piece is made
// while the one before is written and read back: an export of a long list spent as long
// making its rows as writing them, one after the other. Pieces reach the sink whole and in
// order, one at a time. Whatever the sink raises comes back to the maker at its next piece or
// at Finish, and no piece goes to the sink after that.
//
// Only Finish makes sure that every piece reached the sink. Declare the writer after what its
// sink writes to: its destructor waits for the piece under way and drops one still waiting, so
// a maker that raised leaves no thread at work on a file being removed.
class TWriteBehind {
public:
    explicit TWriteBehind(TByteSink sink);
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    // The sink for the writer: it copies the piece, so the writer may reuse its buffer at once,
    // and waits only while the piece before is still waiting for the sink.
    TByteSink Sink() {
        return [this](QByteArrayView piece) { Put(piece); };
    }
    // Returns once every piece went through the sink; raises what the sink raised.
    void Finish();

private:
    void Put(QByteArrayView piece);
    void Run();
    // Raises what the sink raised, with the lock held.
    void RaiseFailure();

    TByteSink FSink;
    std::mutex FMutex;
    std::condition_variable FChanged;
    // The piece that waits for the sink; the one the sink takes is swapped out of it, so both
    // keep their memory from piece to piece.
    QByteArray FWaiting;
    bool FHasWaiting = false;
    bool FSinkBusy = false;
    bool FStop = false;
    std::exception_ptr FFailure;
    std::thread FThread;
};
