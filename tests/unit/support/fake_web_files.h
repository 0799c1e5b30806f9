// A web root in memory for the server's portable decisions: names match in any case, as on Windows.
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

} // namespace kiv::test
