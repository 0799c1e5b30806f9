#include "remote/core/web/http_request.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

RequestReader Read(std::string_view text)
{
    RequestReader reader;
    reader.Feed(text);
    return reader;
}

TEST(HttpRequest, ReadsLineHeadersAndBodyInAnyPieces)
{
    const std::string text = "POST /cgi-bin/x.exe?a+b%41 HTTP/1.0\r\ncontent-length:  12\r\nX-A: 1\r\nX-A: 2\r\n\r\n"
                             "hello world!and more";
    RequestReader reader;
    for (const char c : text)
        reader.Feed(std::string_view(&c, 1));
    ASSERT_TRUE(reader.IsComplete());
    EXPECT_FALSE(reader.Refusal());
    const HttpRequest& request = reader.Request();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "/cgi-bin/x.exe");
    EXPECT_EQ(request.query, "a+b%41");
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.Header("Content-Length"), "12");
    EXPECT_EQ(request.Header("x-a"), "2");
    EXPECT_EQ(request.Header("Missing"), "");
    EXPECT_EQ(request.body, "hello world!");
}

TEST(HttpRequest, EndsAtTheEmptyLineWithoutALength)
{
    const RequestReader noVersion = Read("GET /Index.htm\n\n");
    EXPECT_TRUE(noVersion.IsComplete());
    EXPECT_EQ(noVersion.Request().url, "/Index.htm");
    EXPECT_EQ(noVersion.Request().version, "");

    const RequestReader empty = Read("\r\n");
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_EQ(empty.Request().method, "");

    EXPECT_FALSE(Read("GET / HTTP/1.0\r\nHost: x\r\n").IsComplete());
}

TEST(HttpRequest, RefusesHostileInput)
{
    const std::string longHeader = "GET / HTTP/1.0\r\nX: " + std::string(kMaxHeaderBytes, 'a');
    for (const std::string& text : {
             std::string("GET /a%00b HTTP/1.0\r\n\r\n"),
             std::string("GET /a\x01 HTTP/1.0\r\n\r\n"),
             std::string("GET /x.exe?a%0Ab HTTP/1.0\r\n\r\n"),
             std::string("GET / HTTP/1.0\r\nX: a\x00z\r\n\r\n", 27),
             std::string("POST /x HTTP/1.0\r\nContent-Length: -1\r\n\r\n"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: 12x\r\n\r\n"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: 99999999999999999999\r\n\r\n"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: 1048577\r\n\r\n"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: 5\r\nContent-Length: 100\r\n\r\nhello"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: 100\r\ncontent-length: 5\r\n\r\nhello"),
             std::string("POST /x HTTP/1.0\r\nContent-Length: x\r\nContent-Length: 5\r\n\r\nhello"),
             longHeader,
         })
    {
        const RequestReader reader = Read(text);
        EXPECT_TRUE(reader.IsComplete()) << text.substr(0, 60);
        EXPECT_EQ(reader.Refusal(), 400) << text.substr(0, 60);
    }
    EXPECT_FALSE(Read("GET / HTTP/1.0\r\nX: a\tb\r\n\r\n").Refusal());

    // The same length twice is one length.
    const RequestReader repeated = Read("POST /x HTTP/1.0\r\nContent-Length: 5\r\ncontent-length:  5 \r\n\r\nhello!");
    EXPECT_FALSE(repeated.Refusal());
    EXPECT_EQ(repeated.Request().body, "hello");
}

TEST(HttpRequest, IgnoresWhatFollowsTheRequest)
{
    RequestReader reader = Read("GET /a HTTP/1.0\r\n\r\n");
    reader.Feed(std::string_view("GET /b HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(reader.Request().url, "/a");
}

} // namespace
} // namespace kiv::web
