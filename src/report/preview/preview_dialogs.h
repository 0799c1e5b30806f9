// The print preview's two small dialogs: which pages to print, and the visible size of the monitor's picture.
#pragma once

#include "report/core/preview_texts.h"
#include "win/dialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace kiv
{

/// The pages to print. `from` and `to` come in as the document's first and last page.
struct PageRangeInfo
{
    std::int32_t from = 1;
    std::int32_t to = 1;
    std::int32_t current = 1;
    std::int32_t printPageNumber = 1;
};

/// The monitor calibration as it is stored: a unit (0 centimetres, 1 inches) and the picture's visible size.
struct MonitorCalibration
{
    std::int32_t unit = 0;
    double width = 0;
    double height = 0;

    /// Screen pixels per inch across and down for a screen of that many pixels; empty when the stored size cannot
    /// be right (below one pixel per inch).
    std::optional<std::pair<double, double>> PixelsPerInch(int screenWidth, int screenHeight) const;
};

std::optional<MonitorCalibration> LoadMonitorCalibration();
[[nodiscard]] bool StoreMonitorCalibration(const MonitorCalibration& calibration);

/// Both dialogs are built at run time on a blank template, with the preview's frame rules.
class PreviewSmallDialog : public win::Dialog
{
protected:
    PreviewSmallDialog(DWORD style, const PreviewTexts& texts);
    void OnInitDialog() override;
    win::WindowRef AddControl(const wchar_t* className, std::string_view text, DWORD style, const Rect& bounds, int id,
                              DWORD extendedStyle = 0);

    const PreviewTexts& m_texts;
    std::vector<std::unique_ptr<win::Window>> m_controls;
};

class PageRange final : public PreviewSmallDialog
{
public:
    explicit PageRange(PageRangeInfo& info);

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;
    void EnableRange(bool enabled);

    PageRangeInfo& m_info;
};

class MonitorCal final : public PreviewSmallDialog
{
public:
    MonitorCal();

private:
    void OnInitDialog() override;
    bool OnCommand(int id, int notification) override;
    void OnOK() override;
    void Show(double width, double height);
    std::optional<double> Read(int id) const;

    int m_shownUnit = 0;
};

} // namespace kiv
