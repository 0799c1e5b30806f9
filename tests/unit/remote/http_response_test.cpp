#include "remote/core/web/cgi_environment.h"
#include "remote/core/web/folder_listing.h"
#include "remote/core/web/http_response.h"

#include <gmock/gmock.h>

namespace kiv::web
{
namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(HttpResponse, StartsWithTheStatusServerAndDate)
{
    EXPECT_EQ(StatusHead(404, 784111777),
              "HTTP/1.0 404 Not Found\r\nServer: MS-MFC-HttpSvr/1.0\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
}

TEST(CgiHead, TakesStatusAndLocationAndPassesTheRestOn)
{
    const CgiHead plain = ParseCgiHead("\r\nbody");
    EXPECT_FALSE(plain.statusText);
    EXPECT_EQ(plain.bodyOffset, 2u);

    const std::string output = "Status: 404 Not Found \r\nContent-Type: text/plain\n\nmissing";
    const CgiHead status = ParseCgiHead(output);
    EXPECT_EQ(status.statusText, "404 Not Found");
    EXPECT_EQ(status.headerLines, "Content-Type: text/plain\r\n");
    EXPECT_EQ(output.substr(status.bodyOffset), "missing");

    const CgiHead moved = ParseCgiHead("Location: /x\r\n\r\n");
    EXPECT_EQ(moved.statusText, "302 Redirection");
    EXPECT_EQ(moved.headerLines, "Location: /x\r\n");

    const CgiHead unfinished = ParseCgiHead("A: 1\r\nB: 2");
    EXPECT_EQ(unfinished.headerLines, "A: 1\r\n");
    EXPECT_EQ(unfinished.bodyOffset, 10u);
}

TEST(CgiEnvironment, HoldsTheRequestSortedAndNothingElse)
{
    RequestReader reader;
    reader.Feed(std::string_view("POST /cgi-bin/KivCgi2.exe/x?q=1 HTTP/1.0\r\nContent-Length: 7\r\n"
                                 "Content-Type: text/plain\r\nProxy: http://evil\r\nX-Odd=Name: 1\r\nUser-Agent: t\r\n"
                                 "\r\nKIV=0+0"));
    const Site site{"C:\\w", "scope", 8081};
    const UrlTarget target{.fullPath = "C:\\w\\cgi-bin\\KivCgi2.exe", .pathInfo = "\\x", .pathTranslated = "C:\\w\\x"};
    const CgiCall call{site, reader.Request(), target, "127.0.0.1"};
    const EnvironmentList list = CgiEnvironment(call);
    EXPECT_THAT(list.Texts(),
                ElementsAre("CONTENT_LENGTH=7", "CONTENT_TYPE=text/plain", "GATEWAY_INTERFACE=CGI/1.1",
                            "HTTP_CONTENT_LENGTH=7", "HTTP_CONTENT_TYPE=text/plain", "HTTP_USER_AGENT=t",
                            "PATH_INFO=\\x", "PATH_TRANSLATED=C:\\w\\x", "QUERY_STRING=q=1", "REMOTE_ADDR=127.0.0.1",
                            "REQUEST_METHOD=POST", "SCRIPT_NAME=/cgi-bin/KivCgi2.exe/x", "SERVER_NAME=scope",
                            "SERVER_PORT=8081", "SERVER_PROTOCOL=HTTP/1.0", "SERVER_SOFTWARE=MS-MFC-HttpSvr/1.0"));
    EXPECT_EQ(list.BuildEnvBlock().back(), '\0');
    EXPECT_EQ(list.BuildEnvBlock().substr(0, 17), std::string("CONTENT_LENGTH=7\0", 17));
    EXPECT_EQ(CgiCommandLine(call), "\"C:\\w\\cgi-bin\\KivCgi2.exe\" q=1");
    EXPECT_EQ(CgiWorkingFolder(target), "C:\\w\\cgi-bin\\");
}

TEST(FolderListing, EscapesNamesAndLinksEveryEntry)
{
    const FolderEntry entries[] = {
        {.name = "."},
        {.name = "my file.txt", .bytes = 1024},
        {.name = "<b>.htm", .bytes = 1023},
        {.name = "secret", .hidden = true},
        {.name = "sub", .folder = true},
    };
    const std::string page = ListFolder({"scope", "/data", entries});
    EXPECT_THAT(page, HasSubstr("<h1>http://scope/data</h1>"));
    EXPECT_THAT(page, HasSubstr("<a href=\"/data/my%20file.txt\">"));
    EXPECT_THAT(page, HasSubstr("      1K <a"));
    EXPECT_THAT(page, HasSubstr("    &lt; 1K <a href=\"/data/%3Cb%3E.htm\">"));
    EXPECT_THAT(page, HasSubstr("&lt;b&gt;.htm</a>"));
    EXPECT_THAT(page, HasSubstr("  Folder <a href=\"/data/sub\">"));
    EXPECT_THAT(page, HasSubstr("Parent Folder"));
    EXPECT_THAT(page, Not(HasSubstr("secret")));
    EXPECT_THAT(page, Not(HasSubstr("does not contain a default document")));
}

TEST(FolderListing, ExplainsTheRootAndMarksAnEmptyFolder)
{
    const FolderEntry hidden[] = {{.name = "h", .hidden = true}};
    const std::string page = ListFolder({"scope", "/", hidden});
    EXPECT_THAT(page, HasSubstr("does not contain a default document"));
    EXPECT_THAT(page, HasSubstr("<strong>empty</strong>"));
    EXPECT_THAT(page, Not(HasSubstr("Parent Folder")));
    EXPECT_EQ(SizeColumn({.bytes = std::uint64_t{5} << 32}), "   &gt; 4GB");
}

} // namespace
} // namespace kiv::web
