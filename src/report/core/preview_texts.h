// The print preview's texts, in English and in Chinese: they do not follow the program's language, since the
// preview and its dialogs choose by their own rule.
#pragma once

#include <string_view>

namespace kiv
{

struct PreviewTexts
{
    std::string_view caption;
    std::string_view page;
    std::string_view ofPages; ///< with the page count
    std::string_view priorPage, pageNumber, nextPage, zoomIn, zoomOut, zoomSelect, printOut, printerSetting;
    std::string_view oneToOne, autoProportion, fitPaper, fitWidth, fitHeight, printerSelect, help, exit;
    std::string_view onePage;
    std::string_view monitorCalibration;
    // The page range dialog.
    std::string_view pageRange, allPages, currentPage, pages, from, to, printPageNumber, print, cancel, rangeError;
    // The monitor calibration dialog.
    std::string_view unit, centimeter, inch, monitorSize, width, height, ok, settingError;
    // Failures.
    std::string_view noPrinter, cannotConnect, deviceError, driverError, noCallback, cannotStart, cannotStartPage;
};

/// The Chinese set for the language id 1028, else the English one.
const PreviewTexts& PreviewTextsFor(int languageId);

} // namespace kiv
