#include "base/format.h"
#include "display/core/skin_layout.h"
#include "instrument/wo_sys.h"
#include "remote/core/web/bridge_blocks.h"
#include "remote/core/web/tcpip_settings.h"
#include "remote/web/tcpip_ids.h"
#include "system/harness/front_panel.h"
#include "system/harness/harness.h"
#include "win/socket.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

namespace kiv::test
{
namespace
{

constexpr int kTcpIpItem = 6;
constexpr DWORD kSocketTimeoutMs = 20'000;

/// Where a channel button lies in a main window, whose size tells its skin.
Point ChannelButtonOf(win::WindowRef main, int channel)
{
    const Size client = main.ClientRect().Extent();
    for (int size = kMinWinSize; size <= kMaxWinSize; ++size)
        if (const SkinLayout& layout = SkinLayoutFor(size); layout.size == client)
            return layout.channelButtons[static_cast<std::size_t>(channel)].Centre();
    throw std::runtime_error("no skin has the window's size");
}

class Socket
{
public:
    explicit Socket(int port) : m_socket(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        const DWORD timeout = kSocketTimeoutMs;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<u_short>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            throw std::runtime_error("cannot connect to the server");
    }

    void Send(std::string_view bytes) const
    {
        while (!bytes.empty())
        {
            const int sent = send(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0);
            if (sent <= 0)
                throw std::runtime_error("cannot send");
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    std::string ReceiveAll() const
    {
        std::string answer;
        std::array<char, 65536> part{};
        while (true)
        {
            const int received = recv(m_socket, part.data(), static_cast<int>(part.size()), 0);
            if (received <= 0)
                return answer;
            answer.append(part.data(), static_cast<std::size_t>(received));
        }
    }

private:
    win::Socket m_socket;
};

struct Response
{
    std::string head;
    std::string body;

    std::string StatusLine() const { return head.substr(0, head.find("\r\n")); }
    std::string Header(std::string_view name) const
    {
        const std::size_t at = head.find("\r\n" + std::string(name) + ": ");
        if (at == std::string::npos)
            return {};
        const std::size_t start = at + 4 + name.size();
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

class WebServer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WSADATA details{};
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &details), 0);
    }

    // Switches TCP/IP on in server mode, on a port of its own so that tests beside this one do not meet it.
    void StartServer()
    {
        kiv.emplace(installation);
        panel.emplace(*kiv);
        port = std::uniform_int_distribution(20'000, 60'000)(random);
        panel->ShowPage(PanelPage::Utility);
        panel->ClickItem(kTcpIpItem);
        const auto dialog = kiv->WaitForWindow("TCP/IP Settings");
        SaveScreenshot("tcpip-settings", dialog);
        EXPECT_TRUE(dialog.Item(IDC_TCPIP_SERVER_PORT).IsEnabled());
        EXPECT_FALSE(dialog.Item(IDC_TCPIP_ADDRESS).IsEnabled());
        dialog.Item(IDC_TCPIP_SERVER_PORT).SetText(std::to_string(port));
        CloseWithButton(dialog, IDOK);
        WaitFor("the server's title", [&] { return panel->Main().Text() == "KIV TCP/IP Server"; });
    }

    Response Ask(std::string_view request) const
    {
        const Socket socket(port);
        socket.Send(request);
        const std::string answer = socket.ReceiveAll();
        const std::size_t end = answer.find("\r\n\r\n");
        if (end == std::string::npos)
            return {answer, {}};
        return {answer.substr(0, end + 2), answer.substr(end + 4)};
    }

    // In the program's folder for an administrator, else among the documents.
    std::filesystem::path WebRoot() const
    {
        const std::filesystem::path programRoot = installation.ProgramFolder() / "MiniWeb";
        return std::filesystem::exists(programRoot) ? programRoot : installation.SettingsFolder() / "MiniWeb";
    }

    Response Get(std::string_view url) const { return Ask("GET " + std::string(url) + " HTTP/1.0\r\n\r\n"); }

    Response Post(std::string_view url, std::string_view body) const
    {
        return Ask("POST " + std::string(url) + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\n\r\n" + std::string(body));
    }

    std::int64_t ServerTimeDiv() const
    {
        const Response answer = Post("/cgi-bin/KivCgi2.exe", "KIV=0+1");
        const auto frame = web::DecodeWaveformBlock(answer.body, 2);
        return frame ? frame->timeDiv : -1;
    }

    std::int32_t ServerChannel() const
    {
        const Response answer = Post("/cgi-bin/KivCgi2.exe", "KIV=0+1");
        const auto frame = web::DecodeWaveformBlock(answer.body, 2);
        return frame ? frame->currentChannel : -1;
    }

    std::mt19937 random{std::random_device()()};
    Installation installation;
    std::optional<Program> kiv;
    std::optional<FrontPanel> panel;
    int port = 0;
};

TEST_F(WebServer, ServesFilesListingsAndRedirects)
{
    StartServer();
    const Response root = Get("/");
    EXPECT_EQ(root.StatusLine(), "HTTP/1.0 302 Redirection");
    EXPECT_TRUE(std::string_view(root.Header("Location")).ends_with(":" + std::to_string(port) + "/index.htm"));
    EXPECT_EQ(root.Header("Server"), "MS-MFC-HttpSvr/1.0");

    const Response page = Get("/Index.htm");
    EXPECT_EQ(page.StatusLine(), "HTTP/1.0 200 OK");
    EXPECT_EQ(page.Header("Content-length"), std::to_string(page.body.size()));
    EXPECT_TRUE(std::string_view(page.body).find("<title>Qel</title>") != std::string_view::npos);
    const std::string modified = page.Header("Last-Modified");
    ASSERT_FALSE(modified.empty());

    const Response cached = Ask("GET /Index.htm HTTP/1.0\r\nIf-Modified-Since: " + modified + "\r\n\r\n");
    EXPECT_EQ(cached.StatusLine(), "HTTP/1.0 304 Not Modified");
    EXPECT_TRUE(cached.body.empty());
    const Response head = Ask("HEAD /Index.htm HTTP/1.0\r\n\r\n");
    EXPECT_EQ(head.Header("Content-length"), std::to_string(page.body.size()));
    EXPECT_TRUE(head.body.empty());

    const Response listing = Get("/svradmin");
    EXPECT_EQ(listing.StatusLine(), "HTTP/1.0 200 OK");
    EXPECT_TRUE(std::string_view(listing.body).find("<a href=\"/svradmin/file.gif\">") != std::string_view::npos);
    EXPECT_TRUE(std::string_view(listing.body).find("Parent Folder") != std::string_view::npos);
    EXPECT_EQ(Get("/SvrAdmin/Folder.gif").Header("Content-type"), "image/gif");

    // The program file itself, sent in parts to its last byte.
    const Response program = Get("/cgi-bin/KivCgi.exe");
    EXPECT_TRUE(std::string_view(program.body).starts_with("MZ"));
    EXPECT_EQ(program.Header("Content-length"), std::to_string(program.body.size()));
}

TEST_F(WebServer, AnswersEveryBadRequestWithItsStatus)
{
    StartServer();
    const std::pair<std::string, std::string> cases[] = {
        {"GET /../x.htm HTTP/1.0\r\n\r\n", "400"},
        {"GET /..%5C..%5Cwin.ini HTTP/1.0\r\n\r\n", "400"},
        {"GET /Index.htm?x HTTP/1.0\r\n\r\n", "400"},
        {"GET /svradmin?..\\..\\..\\windows\\system32\\cmd.exe HTTP/1.0\r\n\r\n", "400"},
        {"GET /a%00b HTTP/1.0\r\n\r\n", "400"},
        {"POST /cgi-bin/KivCgi2.exe HTTP/1.0\r\nContent-Length: -5\r\n\r\n", "400"},
        {"POST /cgi-bin/KivCgi2.exe HTTP/1.0\r\nContent-Length: 5\r\nContent-Length: 100\r\n\r\nKIV=0", "400"},
        {"GET /missing.htm HTTP/1.0\r\n\r\n", "404"},
        {"PUT /Index.htm HTTP/1.0\r\nContent-Length: 1\r\n\r\nx", "501"},
        {"POST /cgi-bin/KivCgi.exe HTTP/1.0\r\n\r\n", "501"},
        {"\r\n", "501"},
    };
    for (const auto& [request, status] : cases)
    {
        const Response answer = Ask(request);
        EXPECT_TRUE(std::string_view(answer.StatusLine()).starts_with("HTTP/1.0 " + status)) << request;
        EXPECT_TRUE(answer.body.empty()) << request;
    }
}

TEST_F(WebServer, CarriesOutFormsAndViewerCommands)
{
    StartServer();
    const std::int64_t before = ServerTimeDiv();
    ASSERT_GT(before, 0);
    const Response form = Post("/cgi-bin/KivCgi.exe", "TZOOMOUT=Zoom+Out%28T%29");
    EXPECT_EQ(form.StatusLine(), "HTTP/1.0 200 OK");
    EXPECT_TRUE(std::string_view(form.body).find("URL=../Image.htm") != std::string_view::npos);
    EXPECT_LT(ServerTimeDiv(), before);
    const Response picture = Get("/KIV.JPG");
    EXPECT_EQ(picture.Header("Content-type"), "image/jpeg");
    EXPECT_TRUE(std::string_view(picture.body).starts_with("\xFF\xD8"));

    EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", "KIV=1+1").body, std::string("OK\0", 3));
    EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", "KIV=9").body, std::string("Error\0", 6));
    EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", "KIV=3+2+1000").body, "");
    EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", "KIV=7+0+-1").body, "");
    EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", "KIV=0+0").body.size(), 2 * web::kStateBytes + 2);
    // The channel buttons are pressed as if clicked; one that is not there changes nothing.
    for (const auto& [request, channel] : {std::pair{"KIV=5+1", 1}, {"KIV=5+11", 1}, {"KIV=5+0", 0}})
    {
        EXPECT_EQ(Post("/cgi-bin/KivCgi2.exe", request).body, "") << request;
        EXPECT_EQ(ServerChannel(), channel) << request;
    }
    // Without a body the bridge has nothing to read and must not wait for one.
    const Response empty = Get("/cgi-bin/KivCgi2.exe?x");
    EXPECT_EQ(empty.StatusLine(), "HTTP/1.0 200 OK");
    EXPECT_TRUE(empty.body.empty());
    EXPECT_TRUE(kiv->Windows().size() == 1) << "a window opened on the server";
}

TEST_F(WebServer, GivesProgramsTheRequestAndNothingElse)
{
    StartServer();
    std::ofstream(WebRoot() / "cgi-bin" / "env.bat") << "@echo off\r\necho Status: 201 Made\r\necho.\r\nset\r\n";
    const Response answer = Ask("GET /cgi-bin/env.bat/more?a+b HTTP/1.0\r\nProxy: http://evil\r\nX-Mark: 7\r\n\r\n");
    EXPECT_EQ(answer.StatusLine(), "HTTP/1.0 201 Made");
    for (const char* variable : {"HTTP_X_MARK=7", "PATH_INFO=\\more", "QUERY_STRING=a+b", "REQUEST_METHOD=GET",
                                 "SERVER_PORT=", "REMOTE_ADDR=127.0.0.1", "GATEWAY_INTERFACE=CGI/1.1"})
        EXPECT_NE(answer.body.find(variable), std::string::npos) << variable << " in " << answer.body;
    EXPECT_EQ(answer.body.find("HTTP_PROXY"), std::string::npos);

    // The method's name is read without regard to case, for programs as for files.
    for (const std::string method : {"HEAD", "head", "Head"})
    {
        const Response head = Ask(method + " /cgi-bin/env.bat?x HTTP/1.0\r\n\r\n");
        EXPECT_EQ(head.StatusLine(), "HTTP/1.0 201 Made") << method;
        EXPECT_TRUE(head.body.empty()) << method;
        const Response file = Ask(method + " /Index.htm HTTP/1.0\r\n\r\n");
        EXPECT_EQ(file.StatusLine(), "HTTP/1.0 200 OK") << method;
        EXPECT_TRUE(file.body.empty()) << method;
    }
    EXPECT_EQ(Get("/cgi-bin/env.bat?a%26calc").StatusLine(), "HTTP/1.0 400 Bad Request");
}

TEST_F(WebServer, RegeneratesItsPagesAndKeepsEditedOnes)
{
    StartServer();
    Post("/cgi-bin/KivCgi.exe", "REFRESHTIME=5&APPLY=Apply");
    EXPECT_TRUE(Get("/Image.htm").body.find("}, 5000);") != std::string::npos);
    EXPECT_TRUE(Get("/Refresh.htm").body.find("name=\"REFRESHTIME\" size=\"5\" value=\"5\"") != std::string::npos);
    Post("/cgi-bin/KivCgi.exe", "REFRESHTIME=0&APPLY=Apply");
    EXPECT_TRUE(Get("/Image.htm").body.find("}, 60000);") != std::string::npos);

    const std::filesystem::path root = WebRoot();
    std::ofstream(root / "Image.htm") << "edited";
    std::ofstream(root / "Header.htm") << "edited";
    EXPECT_EQ(kiv->Close(), 0);
    kiv.reset();
    StartServer();
    EXPECT_EQ(Get("/Image.htm").body, "edited");
    EXPECT_TRUE(Get("/Header.htm").body.find("Model-E2") != std::string::npos);
}

TEST_F(WebServer, ServesOthersWhileManyClientsStall)
{
    StartServer();
    std::vector<Socket> stalled;
    for (int i = 0; i < 50; ++i)
    {
        stalled.emplace_back(port);
        if (i % 3 == 1)
            stalled.back().Send("GET /Index.htm HTTP/1.0\r\nHost: sc");
        else if (i % 3 == 2)
            stalled.back().Send("GET /cgi-bin/KivCgi.exe HTTP/1.0\r\n\r\n"); // and never read
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Get("/Index.htm").StatusLine(), "HTTP/1.0 200 OK");
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(panel->Main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result), 0);
    panel->ShowPage(PanelPage::Measure);
    SaveScreenshot("web-server-under-load", panel->Main());
}

// Remote viewers that ask at the same moment each start a program of their own.
TEST_F(WebServer, AnswersEveryOneOfManyViewersAtOnce)
{
    constexpr int kRequests = 300;
    constexpr int kAtOnce = 20;
    StartServer();
    std::atomic<int> next = 0;
    std::mutex lock;
    std::vector<std::string> failures;
    std::vector<std::thread> viewers;
    for (int viewer = 0; viewer < kAtOnce; ++viewer)
    {
        viewers.emplace_back([&] {
            while (next++ < kRequests)
            {
                std::string failure;
                try
                {
                    const Response answer = Post("/cgi-bin/KivCgi2.exe", "KIV=0+1");
                    if (answer.StatusLine() != "HTTP/1.0 200 OK" || !web::DecodeWaveformBlock(answer.body, 2))
                        failure = answer.StatusLine() + ", " + std::to_string(answer.body.size()) + " bytes";
                }
                catch (const std::exception& error)
                {
                    failure = error.what();
                }
                if (!failure.empty())
                {
                    const std::scoped_lock guard(lock);
                    failures.push_back(failure);
                }
            }
        });
    }
    for (std::thread& viewer : viewers)
        viewer.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
}

TEST_F(WebServer, ShowsItsInstrumentInASecondCopy)
{
    StartServer();
    // Something to tell the server's screen by: channel 1 at 1 V per division.
    for (int i = 0; i < 2; ++i)
        Post("/cgi-bin/KivCgi2.exe", "KIV=2+0");
    const std::int64_t before = ServerTimeDiv();

    Installation viewerInstallation;
    Program viewer(viewerInstallation);
    const FrontPanel viewerPanel(viewer);
    viewerPanel.ShowPage(PanelPage::Utility);
    viewerPanel.ClickItem(kTcpIpItem);
    const auto dialog = viewer.WaitForWindow("TCP/IP Settings");
    Click(dialog.Item(IDC_TCPIP_CLIENT));
    Settle(dialog);
    EXPECT_FALSE(dialog.Item(IDC_TCPIP_SERVER_PORT).IsEnabled());
    const auto chooseSpeed = [&](int speed) {
        dialog.Item(IDC_TCPIP_SPEED).Send(CB_SETCURSEL, speed);
        dialog.Send(WM_COMMAND, MAKEWPARAM(IDC_TCPIP_SPEED, CBN_SELCHANGE), dialog.Item(IDC_TCPIP_SPEED).Hwnd());
        return dialog.Item(IDC_TCPIP_PERIOD).Text();
    };
    EXPECT_EQ(chooseSpeed(1), "200");
    EXPECT_EQ(chooseSpeed(0), "50");
    EXPECT_FALSE(dialog.Item(IDC_TCPIP_PERIOD).IsEnabled());
    EXPECT_TRUE(dialog.Item(IDC_TCPIP_ADDRESS).IsEnabled());
    dialog.Item(IDC_TCPIP_ADDRESS).Send(IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 1));
    // A refused choice keeps the dialog open behind a box that bears the program's name.
    const auto expectRefusal = [&](std::string_view message) {
        Click(dialog.Item(IDOK));
        EXPECT_EQ(viewer.WaitForMessage(message).Text(), "KIV") << message;
        viewer.AnswerMessage(message);
    };
    dialog.Item(IDC_TCPIP_CLIENT_PORT).SetText("65536");
    expectRefusal("Port is over range!");
    dialog.Item(IDC_TCPIP_CLIENT_PORT).SetText(std::to_string(port));
    chooseSpeed(web::kCustomSpeed);
    dialog.Item(IDC_TCPIP_PERIOD).SetText("49");
    expectRefusal("Update time is too small!");
    EXPECT_EQ(chooseSpeed(0), "50");
    SaveScreenshot("tcpip-client", dialog);
    CloseWithButton(dialog, IDOK);

    const win::WindowRef main = viewerPanel.Main();
    Settle(main);
    viewerPanel.ClickButton(Command::DecTime);
    WaitFor("the mirrored time base", [&] { return ServerTimeDiv() != before; });
    ASSERT_EQ(ServerChannel(), 0);
    Click(main, ChannelButtonOf(main, 1));
    WaitFor("the mirrored channel button", [&] { return ServerChannel() == 1; });
    Settle(main);
    SaveScreenshot("viewer", main);

    // A server that goes away ends the viewing at once, with one message.
    EXPECT_EQ(kiv->Close(), 0);
    kiv.reset();
    EXPECT_EQ(viewer.WaitForMessage("Connection to Server Failed").Text(), "KIV");
    viewer.AnswerMessage("Connection to Server Failed");
    Settle(main);
    SaveScreenshot("viewer-left", main);
    EXPECT_EQ(viewer.WindowSaying("Connection to Server Failed"), win::WindowRef());
    EXPECT_EQ(viewer.Close(), 0);
}

TEST_F(WebServer, TheSettingsDialogEndsWithEscapeAndEnter)
{
    kiv.emplace(installation);
    panel.emplace(*kiv);
    port = std::uniform_int_distribution(20'000, 60'000)(random);
    panel->ShowPage(PanelPage::Utility);
    for (const int key : {VK_ESCAPE, VK_RETURN})
    {
        SCOPED_TRACE(key);
        panel->ClickItem(kTcpIpItem); // opens the dialog only while TCP/IP is off
        const auto dialog = kiv->WaitForWindow("TCP/IP Settings");
        ReplaceText(dialog.Item(IDC_TCPIP_SERVER_PORT), std::to_string(port));
        PressKey(key);
        WaitUntilGone(dialog);
        Settle(panel->Main());
    }
    WaitFor("the server's title", [&] { return panel->Main().Text() == "KIV TCP/IP Server"; });
}

// The dialog's template exists in every language that the user can choose.
TEST(TcpipSettings, OpenInTheLanguageChosenLast)
{
    const struct
    {
        Language language;
        std::string_view title;
        std::string_view defaults;
    } cases[] = {
        {Language::ChineseTraditional, "TCP/IP 設定", "預設"},
        {Language::ChineseSimplified, "TCP/IP 设置", "默认"},
        {Language::English, "TCP/IP Settings", "Default"},
        {Language::Spanish, "Configuración TCP/IP", "Por defecto"},
        {Language::French, "Paramètres TCP/IP", "Défaut"},
        {Language::English, "TCP/IP Settings", "Default"},
    };
    const Installation installation;
    Program kiv(installation);
    const FrontPanel panel(kiv);
    for (const auto& [language, title, defaults] : cases)
    {
        SCOPED_TRACE(static_cast<int>(language));
        panel.ShowPage(PanelPage::Utility);
        panel.Choose(0, static_cast<int>(std::ranges::find(kLanguages, language) - kLanguages.begin()),
                     std::ssize(kLanguages));
        panel.ClickItem(kTcpIpItem);
        const auto dialog = kiv.WaitForWindow(title);
        EXPECT_EQ(dialog.Item(IDC_TCPIP_DEFAULT).Text(), defaults);
        SaveScreenshot(Format("tcpip-%d", static_cast<int>(language)), dialog);
        CloseWithButton(dialog, IDCANCEL);
    }
    EXPECT_EQ(kiv.Close(), 0);
}

TEST_F(WebServer, StaysOffWhenItsPortIsTaken)
{
    StartServer();
    Installation secondInstallation;
    Program second(secondInstallation);
    const FrontPanel secondPanel(second);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        secondPanel.ShowPage(PanelPage::Utility);
        secondPanel.ClickItem(kTcpIpItem);
        const auto dialog = second.WaitForWindow("TCP/IP Settings");
        dialog.Item(IDC_TCPIP_SERVER_PORT).SetText(std::to_string(port));
        CloseWithButton(dialog, IDOK);
        // Off again, so the next press opens the dialog once more.
        const std::string busy = "Port " + std::to_string(port) + " is already in use!";
        second.AnswerMessage(busy);
        EXPECT_NE(secondPanel.Main().Text(), "KIV TCP/IP Server");
    }
    EXPECT_EQ(second.Close(), 0);
}

// Run by browser_test.sh, which plays the browser while this waits. The build registers the other tests by their
// TEST_F lines, so this one is declared under another name and is disabled when it runs on its own.
#define BROWSER_VISIT TEST_F
BROWSER_VISIT(WebServer, DISABLED_ServesAHeadlessBrowser)
{
    const char* exchange = std::getenv("KIV_BROWSER_EXCHANGE");
    ASSERT_NE(exchange, nullptr);
    const std::filesystem::path folder = exchange;
    StartServer();
    const std::int64_t before = ServerTimeDiv();
    std::ofstream(folder / "port") << port;
    WaitFor("the browser", [&] { return std::filesystem::exists(folder / "done"); }, std::chrono::seconds(300));

    EXPECT_LT(ServerTimeDiv(), before) << "the form did not step the time base";
    const std::string form = ContentsOf(folder / "form.html");
    EXPECT_TRUE(form.find("KIV.JPG") != std::string::npos) << form;
    EXPECT_TRUE(std::filesystem::exists(WebRoot() / "KIV.jpg"));
}

} // namespace
} // namespace kiv::test
