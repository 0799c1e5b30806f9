#include "instrument/model_setup.h"

#include "instrument/instrument.h"
#include "instrument/sample_rate.h"

#include <algorithm>

namespace kiv
{
namespace
{

using RecordLengths = decltype(TimeBase::m_iRecLenChoice);

constexpr RecordLengths kOnBoardLengths{10'000,    50'000,     100'000,    500'000,    1'000'000,
                                        5'000'000, 10'000'000, 25'000'000, 64'000'000, 128'000'000};

bool OffersHighResolution(const Devices& devices)
{
    const auto isHighResolution = [](const DeviceRecord& unit) {
        return unit.ModelName() == "Model-A2" || unit.ModelName() == "Model-B2";
    };
    return devices.m_DevRec[0].ModelName() == "Model-C2" ||
           std::all_of(devices.m_DevRec.begin(), devices.m_DevRec.begin() + devices.m_iDevCount, isHighResolution);
}

int RollThresholdOf(ModelCode model)
{
    if (model == ModelCode::OnBoard10K)
        return 250;
    return HasOnBoardCal(model) ? 2500 : 50;
}

// Stacked units share the memory that one alone would have.
int OnBoardLengthCount(const Devices& devices)
{
    if (devices.m_iModelCode == ModelCode::OnBoard10K)
        return 1;
    return std::max(10 - devices.m_iDevCount, 7);
}

std::int64_t FirstSampleRate(const Instrument& instrument)
{
    const std::int64_t highest = MaxSampleRate(instrument);
    if (instrument.devices.IsOnBoardCal() && IsHighRateSingleChannel(instrument))
        return 2 * highest;
    return std::clamp<std::int64_t>(instrument.timeBase.NominalRate(), 1, highest);
}

void DescribeEmptyFrame(Instrument& instrument)
{
    AcqParamBlock& block = instrument.frame.m_AcqBlock;
    block = {};
    block.timeDiv = instrument.timeBase.i64TimeDiv;
    block.sampleRate = instrument.timeBase.m_i64SampleRate;
    block.screenWidth = instrument.layout.Columns();
    block.screenHeight = instrument.layout.Rows();
    block.voltDivMv = instrument.channels.imvVoltDiv;
    block.ground = instrument.channels.iGnd;
    block.sampleCount = instrument.devices.m_iMemPoints;
    block.trigger.recordLength = instrument.KvTrig.recordLength;
}

} // namespace

void EnterDemoMode(Instrument& instrument)
{
    Devices& devices = instrument.devices;
    devices = {.m_fDemo = true, .m_iVerExe = devices.m_iVerExe, .m_iVerLib = devices.m_iVerLib};
    devices.m_DevRec[0].SetDeviceId("Demo");
}

void ClassifyUnits(Instrument& instrument, std::span<const ModelCode> models)
{
    if (models.empty())
    {
        EnterDemoMode(instrument);
        return;
    }

    Devices& devices = instrument.devices;
    devices.m_fDemo = false;
    devices.m_iDevCount = std::min(static_cast<int>(models.size()), kMaxUnits);

    // One unit with the small memory limits the whole stack.
    devices.m_iModelCode = std::ranges::count(models, ModelCode::OnBoard10K) != 0 ? ModelCode::OnBoard10K : models[0];
    const bool onBoardCal = HasOnBoardCal(devices.m_iModelCode);
    for (int unit = 0; unit < devices.m_iDevCount; ++unit)
    {
        const DeviceRecord& record = devices.m_DevRec[unit];
        devices.m_fOnBoardCal[unit] = onBoardCal;
        devices.m_fUnitVariant[unit] = record.IsVariant();
        devices.m_fModelSuffixEF[unit] = !onBoardCal || record.HasBasicTriggerLetter();
    }
    devices.m_fHiResCapable = OffersHighResolution(devices);

    instrument.timeBase.m_i64RateFactor = onBoardCal ? 100 : 20;
    instrument.timeBase.m_iRollThreshold = RollThresholdOf(devices.m_iModelCode);
}

void OfferRecordLengths(Instrument& instrument)
{
    const Devices& devices = instrument.devices;
    TimeBase& timeBase = instrument.timeBase;
    std::int32_t& length = instrument.KvTrig.recordLength;

    if (devices.IsOnBoardCal())
    {
        timeBase.m_iRecLenChoice = kOnBoardLengths;
        timeBase.m_iRecLenCount = OnBoardLengthCount(devices);
    }
    else
    {
        const std::int32_t longest = LongestSoftwareCalRecord(devices.m_iModelCode);
        timeBase.m_iRecLenChoice = {500, 1000, 2000, 4000, 8000, 16'000, 32'000, longest};
        timeBase.m_iRecLenCount = 8;
        length = std::clamp(length, timeBase.m_iRecLenChoice[0], longest);
    }

    if (!timeBase.OffersRecordLength(length))
        length = DefaultTriggerRecord(devices.IsOnBoardCal()).recordLength;
    UpdateRateLimit(instrument);
}

bool PrepareFirstFrame(Instrument& instrument)
{
    instrument.view.m_iSelect = Selection::Channel(instrument.channels.iCurCh);
    instrument.timeBase.m_i64SampleRate = FirstSampleRate(instrument);
    instrument.timeBase.m_i64SamplePeriod = PeriodOfRate(instrument.timeBase.m_i64SampleRate);
    if (instrument.devices.m_iModelCode == ModelCode::Software50Ms)
        instrument.KvTrig.type = TriggerType::Edge;

    DescribeEmptyFrame(instrument);
    const bool allocated =
        instrument.frame.buffers.Allocate(instrument.devices.m_iDevCount, SampleBuffers::kInitialHalf);
    AttachSampleBuffers(instrument);
    return allocated;
}

} // namespace kiv
