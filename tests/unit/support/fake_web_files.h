// A web root in memory for the server's portable decisions: names match in any case, as on Windows. The server's
// tests share one such root.
#pragma once

#include "base/text.h"
#include "remote/core/web/url_map.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace kiv::test
{

class FakeWebFiles : public web::WebFiles
{
public:
    FakeWebFiles(std::initializer_list<std::pair<std::string, web::Entry>> entries)
    {
        for (const auto& [path, entry] : entries)
            m_entries[ToLower(path)] = entry;
    }
    web::Entry Find(const std::string& path) const override
    {
        const auto found = m_entries.find(ToLower(path));
        return found == m_entries.end() ? web::Entry{} : found->second;
    }

private:
    std::map<std::string, web::Entry> m_entries;
};

/// The root that the server's tests ask, served as scope:81: a page, a hidden page and folder, the programs folder, the
/// server's own pictures, and a folder whose default document is a program.
inline const std::string kWebRoot = "C:\\Data\\MiniWeb";
inline const web::Site kWebSite{kWebRoot, "scope", 81};
inline const FakeWebFiles kWebFiles{
    {kWebRoot, {web::EntryKind::Folder}},
    {kWebRoot + "\\Index.htm", {web::EntryKind::File}},
    {kWebRoot + "\\secret.htm", {web::EntryKind::File, true}},
    {kWebRoot + "\\private", {web::EntryKind::Folder, true}},
    {kWebRoot + "\\cgi-bin", {web::EntryKind::Folder}},
    {kWebRoot + "\\cgi-bin\\KivCgi.exe", {web::EntryKind::File}},
    {kWebRoot + "\\cgi-bin\\run.bat", {web::EntryKind::File}},
    {kWebRoot + "\\cgi-bin\\ext.dll", {web::EntryKind::File}},
    {kWebRoot + "\\svradmin", {web::EntryKind::Folder}},
    {kWebRoot + "\\svradmin\\file.gif", {web::EntryKind::File}},
    {kWebRoot + "\\apps", {web::EntryKind::Folder}},
    {kWebRoot + "\\apps\\default.exe", {web::EntryKind::File}},
};

} // namespace kiv::test
