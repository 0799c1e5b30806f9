#include "base/bytes.h"

namespace kiv
{

void AppendBytes(Bytes& out, ByteView bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

ByteView ByteReader::Take(std::size_t count)
{
    if (count > m_rest.size())
    {
        m_ok = false;
        m_rest = {};
        return {};
    }
    const ByteView taken = m_rest.first(count);
    m_rest = m_rest.subspan(count);
    return taken;
}

} // namespace kiv
