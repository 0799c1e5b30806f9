// A client of the remote command link in the test's own process, as a bridge program is one.
#pragma once

#include "base/parse.h"
#include "system/harness/program.h"
#include "win/convert.h"
#include "win/handle.h"
#include "win/window_ref.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kiv::test
{

// What the program leaves in its user-data word after an identification request.
inline constexpr LONG_PTR kNoClient = 0x4B49'5630;
inline constexpr LONG_PTR kMonitorClient = 0x4B49'5631;
inline constexpr LONG_PTR kOtherClient = 0x4B49'5632;

inline constexpr UINT_PTR kCommand = 0;
inline constexpr UINT_PTR kRegister = 2;
inline constexpr UINT_PTR kUnregister = 3;
inline constexpr UINT_PTR kIdentify = 4;
inline constexpr UINT_PTR kProgramFolder = 5;
inline constexpr UINT_PTR kSamples = 3;

/// A client window in this process, whose parent has the title that marks a bridge program.
class Peer
{
public:
    explicit Peer(win::WindowRef main, std::string_view parentTitle = "YbVisaMonitor") : m_main(main)
    {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        const WNDCLASSW windowClass{.lpfnWndProc = Procedure, .hInstance = instance, .lpszClassName = L"KivTestPeer"};
        RegisterClassW(&windowClass);
        m_parent = win::OwnedWindow(CreateWindowExW(0, L"KivTestPeer", win::ToWide(parentTitle).c_str(), WS_OVERLAPPED,
                                                    0, 0, 0, 0, nullptr, nullptr, instance, nullptr));
        m_client = CreateWindowExW(0, L"KivTestPeer", L"", WS_CHILD, 0, 0, 0, 0, m_parent, nullptr, instance, nullptr);
        SetWindowLongPtrW(m_client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    void Register()
    {
        const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_client));
        Send(kRegister, &handle, sizeof handle);
    }
    void Unregister() { Send(kUnregister, nullptr, 0); }

    LONG_PTR Identify()
    {
        Send(kIdentify, nullptr, 0);
        return GetWindowLongPtrW(m_main, GWLP_USERDATA);
    }

    /// The text answers of one command.
    std::vector<std::string> Ask(std::string_view command)
    {
        m_texts.clear();
        m_samples.clear();
        const std::string text(command);
        Send(kCommand, text.c_str(), static_cast<DWORD>(text.size() + 1));
        return m_texts;
    }
    /// The one answer of a query, or "(none)".
    std::string Reply(std::string_view command)
    {
        const std::vector<std::string> texts = Ask(command);
        return texts.size() == 1 ? texts.front() : texts.empty() ? "(none)" : "(several)";
    }
    double Number(std::string_view query) { return LeadingDouble(Reply(query)); }

    /// Sends the query, and then each command of the burst while the program is still sending the query's answer.
    /// So the burst reaches the program before anything that the commands leave for later can have run, as it does
    /// on a machine too busy to run it in between. The texts of all, in their order.
    std::vector<std::string> AskInBurst(std::string_view query, std::vector<std::string> burst)
    {
        m_burst = std::move(burst);
        std::vector<std::string> texts = Ask(query);
        if (!m_burst.empty())
            throw std::runtime_error("the query of a burst had no answer");
        return texts;
    }

    const std::vector<std::int16_t>& Samples() const { return m_samples; }
    int TextBlockBytes() const { return m_lastTextBytes; }

    /// Sends a command and goes away without waiting for it, as a bridge program that is closed or killed would.
    void AskAndVanish(std::string_view command)
    {
        const std::string text(command);
        COPYDATASTRUCT block{.dwData = kCommand,
                             .cbData = static_cast<DWORD>(text.size() + 1),
                             .lpData = const_cast<char*>(text.c_str())};
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_main, WM_COPYDATA, reinterpret_cast<WPARAM>(m_client), reinterpret_cast<LPARAM>(&block),
                            SMTO_ABORTIFHUNG, 1, &ignored);
        m_parent.Reset();
        m_client = nullptr;
    }

    void Send(UINT_PTR kind, const void* data, DWORD size) const
    {
        COPYDATASTRUCT block{.dwData = kind, .cbData = size, .lpData = const_cast<void*>(data)};
        DWORD_PTR result = 1;
        if (SendMessageTimeoutW(m_main, WM_COPYDATA, reinterpret_cast<WPARAM>(m_client),
                                reinterpret_cast<LPARAM>(&block), SMTO_ABORTIFHUNG, 60'000, &result) == 0)
        {
            Program::ThrowIfAnyCrashed(); // a window that has gone takes nothing either
            throw std::runtime_error("the program did not take a block in time");
        }
        // The send itself carries no answer.
        if (result != 0)
            throw std::runtime_error("the program answered a block");
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* peer = reinterpret_cast<Peer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_COPYDATA || peer == nullptr)
            return DefWindowProcW(window, message, wParam, lParam);
        const auto& block = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const char*>(block.lpData);
        if (block.dwData == kCommand)
        {
            peer->m_lastTextBytes = static_cast<int>(block.cbData);
            peer->m_texts.emplace_back(bytes, strnlen(bytes, block.cbData));
            for (const std::string& command : std::exchange(peer->m_burst, {}))
                peer->Send(kCommand, command.c_str(), static_cast<DWORD>(command.size() + 1));
        }
        else if (block.dwData == kSamples)
        {
            peer->m_samples.resize(block.cbData / 2);
            std::memcpy(peer->m_samples.data(), bytes, peer->m_samples.size() * 2);
        }
        return TRUE;
    }

    win::WindowRef m_main;
    win::OwnedWindow m_parent;
    HWND m_client = nullptr;
    std::vector<std::string> m_texts;
    std::vector<std::int16_t> m_samples;
    std::vector<std::string> m_burst;
    int m_lastTextBytes = 0;
};

} // namespace kiv::test
