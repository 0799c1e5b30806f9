#include "remote/core/web/response_plan.h"
#include "unit/support/fake_web_files.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

using test::kWebFiles;
using test::kWebSite;

HttpRequest Read(std::string_view text)
{
    RequestReader reader;
    reader.Feed(text);
    EXPECT_TRUE(reader.IsComplete()) << text;
    return reader.Request();
}

/// The plan's kind, and its status when it refuses.
std::string Describe(const ResponsePlan& plan)
{
    if (const auto* refused = std::get_if<Refused>(&plan))
        return std::to_string(refused->status);
    return std::holds_alternative<Redirect>(plan)     ? "redirect"
           : std::holds_alternative<SendFile>(plan)   ? "file"
           : std::holds_alternative<SendFolder>(plan) ? "folder"
                                                      : "program";
}

TEST(ResponsePlan, ServesGetAndHeadWithoutABodyAndPostWithOneInAnyCase)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"GET /Index.htm HTTP/1.0\r\n\r\n", "file"},
        {"get /Index.htm HTTP/1.0\r\n\r\n", "file"},
        {"HEAD /Index.htm HTTP/1.0\r\n\r\n", "file"},
        {"head /Index.htm HTTP/1.0\r\n\r\n", "file"},
        {"GET /svradmin HTTP/1.0\r\n\r\n", "folder"},
        {"GET / HTTP/1.0\r\n\r\n", "redirect"},
        {"GET /cgi-bin/KivCgi.exe?x HTTP/1.0\r\n\r\n", "program"},
        {"head /cgi-bin/KivCgi.exe?x HTTP/1.0\r\n\r\n", "program"},
        {"POST /cgi-bin/KivCgi.exe HTTP/1.0\r\nContent-Length: 7\r\n\r\nKIV=0+0", "program"},
        {"Post /cgi-bin/KivCgi.exe HTTP/1.0\r\nContent-Length: 7\r\n\r\nKIV=0+0", "program"},
        {"GET /cgi-bin/KivCgi.exe HTTP/1.0\r\n\r\n", "file"}, // a program without a query is sent as it is
        // The method and length rules come before the URL is looked at.
        {"PUT /Index.htm HTTP/1.0\r\nContent-Length: 1\r\n\r\nx", "501"},
        {"DELETE /missing.htm HTTP/1.0\r\n\r\n", "501"},
        {"POST /cgi-bin/KivCgi.exe HTTP/1.0\r\n\r\n", "501"},
        {"GET /Index.htm HTTP/1.0\r\nContent-Length: 2\r\n\r\nab", "501"},
        {"HEAD /Index.htm HTTP/1.0\r\nContent-Length: 2\r\n\r\nab", "501"},
        {"\r\n", "501"},
        {"GET /cgi-bin/ext.dll?a HTTP/1.0\r\n\r\n", "501"},
        {"GET /secret.htm HTTP/1.0\r\n\r\n", "403"},
        {"HEAD /private HTTP/1.0\r\n\r\n", "403"},
        {"GET /missing.htm HTTP/1.0\r\n\r\n", "404"},
        {"GET /../x.htm HTTP/1.0\r\n\r\n", "400"},
        {"POST /Index.htm HTTP/1.0\r\nContent-Length: 1\r\n\r\nx", "400"},
    };
    for (const auto& [request, plan] : cases)
        EXPECT_EQ(Describe(PlanResponse(kWebSite, Read(request), kWebFiles)), plan) << request;
}

TEST(ResponsePlan, LeavesTheBodyOutOfEveryHeadResponse)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"GET", true}, {"POST", true}, {"HEAD", false}, {"head", false}, {"hEaD", false}, {"HEADER", true},
    };
    for (const auto& [method, body] : cases)
        EXPECT_EQ(WantsBody(HttpRequest{.method = std::string(method)}), body) << method;
}

TEST(ResponsePlan, AnswersNotModifiedUnlessTheFileIsLaterThanTheClientsCopy)
{
    constexpr HttpTime kCopy = 1'234'567'890;
    const auto asked = [](std::string since) {
        HttpRequest request{.method = "GET"};
        request.headers["if-modified-since"] = std::move(since);
        return request;
    };
    const HttpRequest current = asked(FormatHttpDate(kCopy));
    EXPECT_EQ(FileStatus(current, kCopy), 304);
    EXPECT_EQ(FileStatus(current, kCopy - 3600), 304);
    EXPECT_EQ(FileStatus(current, kCopy + 1), 200);
    EXPECT_EQ(FileStatus(current, std::nullopt), 200); // no write time known
    EXPECT_EQ(FileStatus(asked("yesterday"), kCopy), 200);
    EXPECT_EQ(FileStatus(HttpRequest{.method = "GET"}, kCopy), 200);
}

} // namespace
} // namespace kiv::web
