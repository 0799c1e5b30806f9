// Requests that the program hands one of its own windows through the word of a message. Any program on the desktop
// can post that window any word, so the word is a ticket and never an address: the window serves a ticket only while
// the request that it stands for is on loan, and passes over every other word.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace kiv
{

template <class Request>
class LoanDesk
{
public:
    /// Puts a request on loan for as long as it lives; its ticket is what the message carries.
    class Loan
    {
    public:
        Loan(LoanDesk& desk, Request& request) : m_desk(desk), m_ticket(desk.Open(request)) {}
        ~Loan() { m_desk.Close(m_ticket); }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

        std::intptr_t Ticket() const { return m_ticket; }

    private:
        LoanDesk& m_desk;
        std::intptr_t m_ticket;
    };

    /// Calls `serve` with the request on loan under `ticket` and returns true; false, without a call, for any other
    /// word. The loan cannot end while it is served.
    template <class Server>
    bool Serve(std::intptr_t ticket, Server serve) const
    {
        const std::lock_guard serving(m_lock);
        const auto found = m_loans.find(ticket);
        if (found == m_loans.end())
            return false;
        serve(*found->second);
        return true;
    }

private:
    std::intptr_t Open(Request& request)
    {
        const std::lock_guard opening(m_lock);
        const std::intptr_t ticket = ++m_lastTicket;
        m_loans.emplace(ticket, &request);
        return ticket;
    }

    void Close(std::intptr_t ticket)
    {
        const std::lock_guard closing(m_lock);
        m_loans.erase(ticket);
    }

    /// Guards the loans and the last ticket; held while a request is served, so a lender on another thread that
    /// ends its loan waits for that. Nothing else is taken while it is held.
    mutable std::mutex m_lock;
    std::map<std::intptr_t, Request*> m_loans;
    std::intptr_t m_lastTicket = 0;
};

} // namespace kiv
