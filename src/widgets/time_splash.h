// A message box that counts down on its button and closes by itself.
#pragma once

#include "win/dialog.h"

#include <chrono>

namespace kiv
{

class TimeSplash : public win::Dialog
{
public:
    /// `size` is in dialog units. Run it with `DoModal`.
    TimeSplash(std::string caption, std::string message, std::chrono::milliseconds lifetime, Size size);

private:
    void OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    std::string Countdown() const;

    std::string m_caption;
    std::string m_message;
    int m_nSecs;
    win::Font m_font;
    win::Window m_text;
    win::Window m_button;
};

} // namespace kiv
