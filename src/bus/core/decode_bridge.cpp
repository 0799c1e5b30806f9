#include "bus/core/decode_bridge.h"

#include "bus/core/bus_sources.h"
#include "hwapi/decode_bus_fields.h"
#include "instrument/instrument.h"
#include "instrument/shell.h"

#include <new>
#include <utility>

namespace kiv
{
namespace
{

void ClearUsbSpareField(Instrument& instrument)
{
    DecodeBusSettings& block = instrument.decode.Decode[0][Bus::Usb];
    auto usb = LoadFields<UsbDecodeFields>(block);
    if (usb.clearedByDecode == 0 || FollowsTrigger(instrument, Bus::Usb, TriggerType::Usb))
        return;
    usb.clearedByDecode = 0;
    StoreFields(block, usb);
}

} // namespace

DecodeBridge::DecodeBridge(Instrument& instrument, Shell& shell, const DecoderTable& libraries)
    : m_instrument(instrument), m_shell(shell), m_libraries(libraries)
{
}

DecodeBridge::~DecodeBridge()
{
    for (const DecoderDll& library : m_libraries)
    {
        if (library.KivFreeRes != nullptr)
            library.KivFreeRes(&m_DecodeResult);
    }
}

const DecoderDll& DecodeBridge::LibraryOf(Bus bus) const
{
    static constexpr DecoderDll kNoLibrary;
    return IsDecodable(bus) ? m_libraries[static_cast<std::size_t>(bus)] : kNoLibrary;
}

Bus DecodeBridge::ActiveBus() const
{
    const Bus bus = m_instrument.decode.iCurDecode[0];
    return LibraryOf(bus).KivAnalysis != nullptr ? bus : Bus::None;
}

std::shared_ptr<const DecodedFrame> DecodeBridge::Latest() const
{
    std::shared_ptr<const DecodedFrame> frame = m_latest.Get();
    return frame && frame->bus == ActiveBus() ? frame : nullptr;
}

void DecodeBridge::DecodeFrame()
{
    const Bus bus = ActiveBus();
    if (bus == Bus::None)
        return;
    Decode(bus);
    if (m_instrument.decode.m_fDecodeOn && m_reportListener)
        m_reportListener();
}

void DecodeBridge::Decode(Bus bus)
{
    std::unique_lock drawing(m_instrument.m_hDrawSem);
    const std::lock_guard decoding(m_decodeLock);
    BuildStream(bus);
    drawing.unlock();
    RunDecoder(bus);
}

// Without a frame, or without the memory for its stream, the record is left empty.
void DecodeBridge::BuildStream(Bus bus)
{
    if (bus == Bus::Usb)
        ClearUsbSpareField(m_instrument);
    const BusSource source = SourceOf(m_instrument, bus);
    const FrameView frame = LiveFrameView(m_instrument);
    m_DecodeResult = {};
    m_DecodeResult.mainWindow = m_shell.WindowHandle();
    m_DecodeResult.sampleRate = frame.Block().sampleRate;
    m_DecodeResult.protocol = source.protocol;

    const int recordLength = frame.Block().sampleCount;
    if (!m_instrument.frame.m_fFrameValid || recordLength <= 0 || !m_stream.Reset(recordLength - 1))
        return;
    m_DecodeResult.recordLengthPlus1 = recordLength + 1;

    // On-board units invert a channel themselves.
    m_stream.LinesToBits(frame, source.lines, [&](int channel) {
        return !frame.IsOnBoardCal() && m_instrument.devices.HasChannel(channel) &&
               m_instrument.KvTrig.IsInverted(channel);
    });
    if (source.closing)
        m_stream.Close();
}

void DecodeBridge::RunDecoder(Bus bus)
{
    if (m_DecodeResult.recordLengthPlus1 > 0)
    {
        const std::span<const std::uint16_t> words = m_stream.Words();
        LibraryOf(bus).KivAnalysis(&m_DecodeResult, words.data(), static_cast<int>(words.size()));
    }
    try
    {
        // The frame published before the last one is free once no reader holds it, and none can take it again.
        std::shared_ptr<DecodedFrame> frame =
            m_spare.use_count() == 1 ? std::move(m_spare) : std::make_shared<DecodedFrame>();
        CopyInto(m_DecodeResult, bus, *frame);
        m_latest.Set(frame);
        m_spare = std::exchange(m_published, std::move(frame));
    }
    catch (const std::bad_alloc&)
    {
        m_latest.Set(nullptr);
    }
}

} // namespace kiv
