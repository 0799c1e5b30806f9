// Small dialogs that ask for one value each and write it on OK. None talks to the hardware: the caller applies it.
#pragma once

#include "instrument/instrument.h"
#include "panel/dialogs/scaled_value_dialog.h"

namespace kiv
{

/// The current channel's offset. It is typed as at the probe tip and stored, negated, as at the input.
class Offset : public ScaledValueDialog
{
public:
    explicit Offset(Instrument& instrument);

private:
    void OnInitDialog() override;
    void OnSpin(int steps) override;
    void OnReset() override { ShowValueInBestUnit(0); }
    void OnOK() override;

    ChannelSettings& m_channels;
    const int m_channel;
    const SteppedRange m_range;
};

/// The current channel's probe factor.
class VoltageProbe : public win::Dialog
{
public:
    explicit VoltageProbe(ChannelSettings& channels)
        : Dialog(IDD_VOLTAGE_PROBE), m_factor(channels.iProbe[channels.iCurCh])
    {
    }

private:
    void OnInitDialog() override;
    void OnOK() override;

    std::int32_t& m_factor;
};

/// The sensitivity of the current channel's current probe.
class CurrentProbe : public win::Dialog
{
public:
    explicit CurrentProbe(ChannelSettings& channels)
        : Dialog(IDD_CURRENT_PROBE), m_microvoltsPerAmpere(channels.iProbeCurrent[channels.iCurCh])
    {
    }

private:
    void OnInitDialog() override;
    void OnOK() override;

    std::int32_t& m_microvoltsPerAmpere;
};

class LabelName : public win::Dialog
{
public:
    explicit LabelName(std::string& label) : Dialog(IDD_LABEL_NAME), m_label(label) {}

private:
    void OnInitDialog() override { Item(IDC_VALUE).SetText(m_label); }
    void OnOK() override;

    std::string& m_label;
};

class CSetFreq : public ScaledValueDialog
{
public:
    explicit CSetFreq(std::int32_t& hertz);

private:
    void OnInitDialog() override;
    void OnOK() override;

    std::int32_t& m_hertz;
};

class CSetVolt : public ScaledValueDialog
{
public:
    explicit CSetVolt(std::int32_t& millivolts);

private:
    void OnInitDialog() override;
    void OnOK() override;

    std::int32_t& m_millivolts;
};

/// A hint that the user can switch off for good.
class MsgInfo : public win::Dialog
{
public:
    MsgInfo(std::string text, bool& showAgain) : Dialog(IDD_MSG_INFO), m_text(std::move(text)), m_showAgain(showAgain)
    {
    }

private:
    void OnInitDialog() override { Item(IDC_MESSAGE).SetText(m_text); }
    void OnOK() override;

    std::string m_text;
    bool& m_showAgain;
};

} // namespace kiv
