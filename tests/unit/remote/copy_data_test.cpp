#include "remote/core/copy_data.h"

#include <gmock/gmock.h>

namespace kiv::test
{
namespace
{

std::span<const std::byte> Bytes(std::string_view text)
{
    return std::as_bytes(std::span(text));
}

TEST(CopyData, CommandTextEndsAtItsNulOrItsBlock)
{
    using namespace std::string_view_literals;
    EXPECT_EQ(CommandText(Bytes("*IDN?\0junk"sv)), "*IDN?");
    EXPECT_EQ(CommandText(Bytes("*IDN?")), "*IDN?"); // no NUL: no byte beyond the block is read
    EXPECT_EQ(CommandText({}), "");
}

TEST(CopyData, RegistrationNeedsAWholeHandle)
{
    const std::array<std::uint8_t, 5> block{0x34, 0x12, 0x02, 0x00, 0xFF};
    EXPECT_EQ(RegisteredHandle(std::as_bytes(std::span(block))), 0x21234u);
    EXPECT_EQ(RegisteredHandle(std::as_bytes(std::span(block).first(3))), std::nullopt);
}

TEST(CopyData, IdentificationTellsWhoIsRegistered)
{
    EXPECT_EQ(Identify(false, "YbVisaMonitor"), IdentifyAnswer::NoClient);
    EXPECT_EQ(Identify(true, "YbVisaMonitor"), IdentifyAnswer::MonitorClient);
    for (const std::string_view other : {"", "ybvisamonitor", "YbVisaMonitor ", "Other"})
        EXPECT_EQ(Identify(true, other), IdentifyAnswer::OtherClient) << other;
}

} // namespace
} // namespace kiv::test
