// The bridge's side of the remote command link: it finds the running instrument, registers a window of its own as
// the client, sends commands and collects what the instrument answers while each send is under way.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::bridge
{

/// One block that the instrument sent back.
struct Answer
{
    enum class Kind
    {
        Text,
        Samples,
    };

    Kind kind;
    std::string bytes; ///< a text without its NUL, or 16-bit codes, little-endian
};

enum class LinkError
{
    NoInstrument,  ///< no main window of the instrument exists
    NotAccepted,   ///< the instrument did not take the registration
    Unresponsive,  ///< a send did not return in time
    NoClientWindow ///< our own window could not be made
};

std::string_view Describe(LinkError error);

class InstrumentLink
{
public:
    InstrumentLink() = default;
    InstrumentLink(const InstrumentLink&) = delete;
    InstrumentLink& operator=(const InstrumentLink&) = delete;
    /// Unregisters, if registered. The windows stay until the thread that made them ends, when Windows destroys them
    /// (a bridge makes one link and ends with it); from now on they take no answer.
    ~InstrumentLink();

    /// Finds the instrument and registers. Nothing on success.
    std::optional<LinkError> Connect();

    /// Sends the command and gives the blocks that came back while the instrument ran it.
    std::optional<LinkError> Send(std::string_view command, std::vector<Answer>& answers);

    /// The folder the instrument's program file lies in.
    std::optional<std::string> ProgramFolder();

private:
    static LRESULT CALLBACK ClientProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateClientWindow();
    bool SendBlock(std::uintptr_t kind, const void* data, DWORD size);
    std::int32_t Identify();

    HWND m_instrument = nullptr;
    HWND m_client = nullptr; ///< ours, with a titled parent
    bool m_registered = false;
    std::vector<Answer>* m_collecting = nullptr;
};

} // namespace kiv::bridge
