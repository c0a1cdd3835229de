// Reads the screen streams a desktop shares over PipeWire, on the GUI
// thread: the PipeWire loop's descriptor is watched by the Qt loop. It knows
// nothing of how the streams were granted; it gets a connection and the
// nodes to read. Only shared-memory buffers in 32-bit RGB layouts are taken,
// and a picture is never copied: the newest buffer of each stream is kept
// and handed on as a view until the next one with a picture replaces it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/live_screen.h"

namespace tk::qt {

class PipeWireStreams {
  public:
    // A new picture of stream (an index into nodes); valid until the next
    // one of the same stream or until the streams are closed. A picture
    // with no data: the last one is gone (its buffer was taken back).
    using FrameHandler = std::function<void(std::size_t stream, const StreamFrame& frame)>;
    // The connection or a stream failed; nothing more comes.
    using FailureHandler = std::function<void()>;

    // Connects on the descriptor (taken over, closed in any case) and reads
    // the nodes; null when even that fails.
    static std::unique_ptr<PipeWireStreams> Open(int fd, const std::vector<std::uint32_t>& nodes,
                                                 FrameHandler onFrame, FailureHandler onFailure);
    ~PipeWireStreams();
    PipeWireStreams(const PipeWireStreams&) = delete;
    PipeWireStreams& operator=(const PipeWireStreams&) = delete;

    struct State;

  private:
    explicit PipeWireStreams(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The one step of a new buffer, apart from PipeWire, for the tests and the
// figures: whether the buffer has a picture (a cursor-only update has none),
// and its view.
struct BufferPlane {
    void* data = nullptr;
    std::uint32_t maxSize = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::int32_t stride = 0;
    bool corrupted = false;
};
bool FrameOfBuffer(const BufferPlane& plane, int width, int height, PixelLayout layout,
                   StreamFrame& frame);

}  // namespace tk::qt
