#include "base/loan_desk.h"

#include <gtest/gtest.h>

#include <optional>

namespace kiv
{
namespace
{

std::optional<int> Served(const LoanDesk<const int>& desk, std::intptr_t word)
{
    std::optional<int> served;
    const bool lent = desk.Serve(word, [&](const int& request) { served = request; });
    EXPECT_EQ(lent, served.has_value());
    return served;
}

TEST(LoanDesk, ServesATicketOnlyWhileItsRequestIsLent)
{
    LoanDesk<const int> desk;
    const int first = 7, second = 9;
    std::intptr_t ended = 0;
    {
        const LoanDesk<const int>::Loan one(desk, first);
        const LoanDesk<const int>::Loan two(desk, second);
        EXPECT_NE(one.Ticket(), two.Ticket());
        EXPECT_EQ(Served(desk, one.Ticket()), 7);
        EXPECT_EQ(Served(desk, two.Ticket()), 9);
        ended = one.Ticket();
    }
    EXPECT_EQ(Served(desk, ended), std::nullopt);
    const LoanDesk<const int>::Loan later(desk, first);
    EXPECT_NE(later.Ticket(), ended) << "a ticket is never given twice";
}

TEST(LoanDesk, PassesOverAnyOtherWord)
{
    LoanDesk<const int> desk;
    const int request = 1;
    const LoanDesk<const int>::Loan loan(desk, request);
    for (const std::intptr_t word :
         {std::intptr_t{0}, std::intptr_t{-1}, loan.Ticket() + 1, reinterpret_cast<std::intptr_t>(&request)})
        EXPECT_EQ(Served(desk, word), std::nullopt) << word;
}

} // namespace
} // namespace kiv
