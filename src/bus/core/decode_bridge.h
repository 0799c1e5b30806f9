// Feeds each frame to the decoder library of the current bus, and keeps what it finds for the overlay and the Report
// window.
#pragma once

#include "bus/core/bit_stream.h"
#include "bus/core/decoded_frame.h"
#include "instrument/sync.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace kiv
{

class Shell;
struct Instrument;

/// By bus index. A library that did not load has no entry points.
using DecoderTable = std::array<DecoderDll, kDecodeBlockCount>;

class DecodeBridge
{
public:
    /// The libraries must stay loaded for the bridge's life.
    DecodeBridge(Instrument& instrument, Shell& shell, const DecoderTable& libraries);
    ~DecodeBridge();
    DecodeBridge(const DecodeBridge&) = delete;
    DecodeBridge& operator=(const DecodeBridge&) = delete;

    /// `listener` runs on the decoding thread, with no lock held, after each decode while the Report window is
    /// wanted. Set it before the capture thread starts.
    void SetReportListener(std::function<void()> listener) { m_reportListener = std::move(listener); }

    /// False is what the Decode dialog calls "Decode DLL Missing".
    bool IsLibraryLoaded(Bus bus) const { return LibraryOf(bus).KivDllInfo != nullptr; }
    const DecoderDll& LibraryOf(Bus bus) const;

    /// Slot 0's bus if its library can decode; else Bus::None.
    Bus ActiveBus() const;

    /// Decodes the frame in the sample buffers, whose channel scales must be set; does nothing without an active
    /// bus. Any thread may call it, holding no lock: it takes the drawing lock while it reads the samples.
    void DecodeFrame();

    /// The last result; null when there is none or its bus is no longer the active one. Any thread.
    std::shared_ptr<const DecodedFrame> Latest() const;

private:
    void Decode(Bus bus);
    void BuildStream(Bus bus);
    void RunDecoder(Bus bus);

    Instrument& m_instrument;
    Shell& m_shell;
    DecoderTable m_libraries;
    std::function<void()> m_reportListener;

    /// One decode at a time: guards the stream, the result record and the libraries' KivAnalysis. Taken after the
    /// drawing lock.
    std::mutex m_decodeLock;
    BitStreamBuffer m_stream;
    DecodeResult m_DecodeResult;

    Guarded<std::shared_ptr<const DecodedFrame>> m_latest;
    /// The frame last published, and the one before it, whose memory the next decode reuses. Decoding thread.
    std::shared_ptr<DecodedFrame> m_published;
    std::shared_ptr<DecodedFrame> m_spare;
};

} // namespace kiv
