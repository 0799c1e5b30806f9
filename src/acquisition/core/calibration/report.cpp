#include "acquisition/core/calibration/report.h"

#include "acquisition/core/calibration/software_calibration.h"
#include "base/format.h"

namespace kiv
{
namespace
{

std::string GroupText(const CalibrationGroup& group)
{
    return Format("{ %5.3f, %5.3f, %06.3f, %06.3f }", group.offset[0], group.offset[1], group.gainCode[0],
                  group.gainCode[1]);
}

const char* CommaUnlessLast(int index, int count)
{
    return index + 1 < count ? "," : "";
}

void AppendRange(std::string& text, const UnitCalibration& table, int range)
{
    text += "\t{\r\n";
    for (int rate = 0; rate < RateCount(); ++rate)
    {
        const auto& groups = table[range][rate].groups;
        AppendFormat(text, "\t\t{ %s, %s,\r\n\t\t  %s, %s }%s\t// V=%6d, F=%9d\r\n", GroupText(groups[0]),
                     GroupText(groups[1]), GroupText(groups[2]), GroupText(groups[3]),
                     CommaUnlessLast(rate, RateCount()), VoltDivAt(range), RateAt(rate));
    }
    AppendFormat(text, "\t}%s\r\n", CommaUnlessLast(range, VoltDivCount()));
}

void AppendLevels(std::string& text, std::string_view name, const CalibrationResult& result,
                  int ComparatorSpan::* level)
{
    AppendFormat(text, "%s =", name);
    for (const auto& spans :
         {result.comparatorAt500, result.comparatorAt1000, result.comparatorAt50, result.comparatorAt2000})
        AppendFormat(text, " %d, %d,", spans[0].*level, spans[1].*level);
    text += "\r\n";
}

} // namespace

std::string CalibrationReport(const CalibrationResult& result)
{
    std::string text =
        Format("Calibration report\r\n\r\nCalibration elapse: %5.3f\r\n{\r\n", result.measuringTime.count());
    for (int range = 0; range < VoltDivCount(); ++range)
        AppendRange(text, result.table, range);
    text += "};\r\n";
    AppendLevels(text, "iThresLow", result, &ComparatorSpan::lower);
    AppendLevels(text, "iThresHigh", result, &ComparatorSpan::upper);
    return text;
}

} // namespace kiv
