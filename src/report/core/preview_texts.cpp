#include "report/core/preview_texts.h"

namespace kiv
{
namespace
{

constexpr int kTraditionalChinese = 1028;

// Texts that users and their scripts know keep their spelling.
constexpr PreviewTexts kEnglish{
    .caption = "Preview",
    .page = "Page",
    .ofPages = "of %d",
    .priorPage = "Prior Page",
    .pageNumber = "Page Number",
    .nextPage = "Next Page",
    .zoomIn = "Zoom In",
    .zoomOut = "Zoom Out",
    .zoomSelect = "Zoom Select",
    .printOut = "Print Out",
    .printerSetting = "Printer Setting",
    .oneToOne = "1:1 Proportion Print Out",
    .autoProportion = "Auto Proportion Print Out",
    .fitPaper = "Fit to paper",
    .fitWidth = "Fit to paper width",
    .fitHeight = "Fit to paper height",
    .printerSelect = "Printer Select",
    .help = "Help",
    .exit = "Exit",
    .onePage = "One Page",
    .monitorCalibration = "Monitor Calibration",
    .pageRange = "Page Range",
    .allPages = "All Pages",
    .currentPage = "Current Page",
    .pages = "Page:",
    .from = "From",
    .to = "To",
    .printPageNumber = "Print Page Number",
    .print = "Print",
    .cancel = "Cancel",
    .rangeError = "Range Error.",
    .unit = "Unit:",
    .centimeter = "Centimeter",
    .inch = "Inch",
    .monitorSize = "Monitor Size Setting:",
    .width = "Width:",
    .height = "Height:",
    .ok = "OK",
    .settingError = "Setting Error",
    .noPrinter = "No Printer Driver!",
    .cannotConnect = "Can't connect to this printer!",
    .deviceError = "Printer Device Error!",
    .driverError = "Printer Driver Error.",
    .noCallback = "Internal Critical Error !",
    .cannotStart = "Printer wouldn't initalize !",
    .cannotStartPage = "Could not start page !",
};

constexpr PreviewTexts kChinese{
    .caption = "預覽",
    .page = "頁",
    .ofPages = "共 %d 頁",
    .priorPage = "上一頁",
    .pageNumber = "頁碼",
    .nextPage = "下一頁",
    .zoomIn = "放大",
    .zoomOut = "縮小",
    .zoomSelect = "縮放比例",
    .printOut = "列印",
    .printerSetting = "印表機設定",
    .oneToOne = "1:1 比例列印",
    .autoProportion = "自動比例列印",
    .fitPaper = "符合紙張",
    .fitWidth = "符合紙張寬度",
    .fitHeight = "符合紙張高度",
    .printerSelect = "選擇印表機",
    .help = "說明",
    .exit = "結束",
    .onePage = "整頁",
    .monitorCalibration = "螢幕校正",
    .pageRange = "Page Range",
    .allPages = "全部頁面",
    .currentPage = "目前頁面",
    .pages = "頁面:",
    .from = "從",
    .to = "到",
    .printPageNumber = "列印頁碼",
    .print = "列印",
    .cancel = "取消",
    .rangeError = "頁面範圍錯誤。",
    .unit = "單位:",
    .centimeter = "公分",
    .inch = "英吋",
    .monitorSize = "螢幕尺寸設定:",
    .width = "寬:",
    .height = "高:",
    .ok = "確定",
    .settingError = "設定錯誤",
    .noPrinter = "沒有印表機驅動程式!",
    .cannotConnect = "無法連接這台印表機!",
    .deviceError = "印表機裝置錯誤!",
    .driverError = "印表機驅動程式錯誤。",
    .noCallback = "內部嚴重錯誤!",
    .cannotStart = "印表機無法初始化!",
    .cannotStartPage = "無法開始新頁!",
};

} // namespace

const PreviewTexts& PreviewTextsFor(int languageId)
{
    return languageId == kTraditionalChinese ? kChinese : kEnglish;
}

} // namespace kiv
