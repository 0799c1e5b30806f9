#include "remote/core/web/url_map.h"
#include "unit/support/fake_web_files.h"

#include <gtest/gtest.h>

namespace kiv::web
{
namespace
{

using test::kWebFiles;
using test::kWebRoot;
using test::kWebSite;

Mapping Map(std::string_view requestText)
{
    RequestReader reader;
    reader.Feed(requestText);
    return MapUrl(kWebSite, reader.Request(), kWebFiles);
}

std::optional<int> StatusOf(const Mapping& mapping)
{
    if (const auto* refused = std::get_if<Refused>(&mapping))
        return refused->status;
    return std::nullopt;
}

TEST(UrlMap, RedirectsAFolderToItsDefaultDocumentAsListed)
{
    const Mapping root = Map("GET / HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<Redirect>(root));
    EXPECT_EQ(std::get<Redirect>(root).location, "http://scope:81/index.htm");

    const Mapping program = Map("GET /apps HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<Redirect>(program));
    EXPECT_EQ(std::get<Redirect>(program).location, "http://scope:81/apps/default.exe?");

    EXPECT_EQ(MakeUrl({kWebRoot, "scope", 80}, kWebRoot + "\\a b.htm"), "http://scope/a%20b.htm");
}

TEST(UrlMap, FindsFilesProgramsAndTheirExtraPath)
{
    const Mapping file = Map("GET /cgi-bin/KivCgi.exe HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<UrlTarget>(file));
    EXPECT_EQ(std::get<UrlTarget>(file).execute, ExecuteKind::Plain);

    const Mapping program = Map("GET /cgi-bin/KivCgi.exe/more/x?x HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<UrlTarget>(program));
    const UrlTarget& target = std::get<UrlTarget>(program);
    EXPECT_EQ(target.fullPath, kWebRoot + "\\cgi-bin\\KivCgi.exe");
    EXPECT_EQ(target.execute, ExecuteKind::Program);
    EXPECT_EQ(target.pathInfo, "\\more\\x");
    EXPECT_EQ(target.pathTranslated, kWebRoot + "\\more\\x");

    const Mapping listed = Map("GET /svradmin HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<UrlTarget>(listed));
    EXPECT_EQ(std::get<UrlTarget>(listed).entry.kind, EntryKind::Folder);

    EXPECT_EQ(std::get<UrlTarget>(Map("GET /cgi-bin/ext.dll?a HTTP/1.0\r\n\r\n")).execute, ExecuteKind::Extension);
}

TEST(UrlMap, RefusesWhatLeavesTheRootOrRunsWhatIsNoProgram)
{
    const std::pair<const char*, int> cases[] = {
        {"GET /../x.htm HTTP/1.0", 400},
        {"GET /../MiniWebX/y HTTP/1.0", 400},
        {"GET /svradmin/../../x HTTP/1.0", 400},
        {"GET /..%5Cx.htm HTTP/1.0", 400},
        {"GET /Index.htm?x HTTP/1.0", 400},
        {"GET /svradmin?x HTTP/1.0", 400},
        {"GET /svradmin?..\\..\\..\\windows\\system32\\cmd.exe HTTP/1.0", 400},
        {"GET /cgi-bin?x HTTP/1.0", 400},
        {"GET /cgi-bin/run.bat?a%26calc HTTP/1.0", 400},
        {"GET /cgi-bin/run.bat?a|b HTTP/1.0", 400},
        {"GET /cgi-bin/run.bat?%22 HTTP/1.0", 400},
        {"GET /C:/Windows/win.ini HTTP/1.0", 400},
        {"GET /con HTTP/1.0", 400},
        {"GET /Index.htm. HTTP/1.0", 400},
        {"GET /Index.htm::$DATA HTTP/1.0", 400},
        {"GET /missing.htm HTTP/1.0", 404},
        {"GET /svradmin/x/y HTTP/1.0", 404},
    };
    for (const auto& [line, status] : cases)
        EXPECT_EQ(StatusOf(Map(std::string(line) + "\r\n\r\n")), status) << line;

    const std::string tooLong = "GET /" + std::string(300, 'a') + " HTTP/1.0\r\n\r\n";
    EXPECT_EQ(StatusOf(Map(tooLong)), 400);
    EXPECT_TRUE(std::holds_alternative<UrlTarget>(Map("GET /cgi-bin/run.bat?a+b HTTP/1.0\r\n\r\n")));
}

TEST(UrlMap, ResolvesDotsInsideTheRoot)
{
    EXPECT_EQ(ResolveUnderRoot(kWebRoot, "/a/./b/../c"), kWebRoot + "\\a\\c");
    EXPECT_EQ(ResolveUnderRoot(kWebRoot, "/"), kWebRoot);
    EXPECT_FALSE(ResolveUnderRoot(kWebRoot, "/a/../.."));
}

} // namespace
} // namespace kiv::web
