// An owner for one reference to a COM object.
#pragma once

#include <memory>
#include <ole2.h>

namespace kiv::win
{

struct ComRelease
{
    void operator()(IUnknown* object) const { object->Release(); }
};

template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

/// Keeps OLE running on the calling thread for its life.
class Ole
{
public:
    Ole() : m_started(SUCCEEDED(OleInitialize(nullptr))) {}
    Ole(const Ole&) = delete;
    Ole& operator=(const Ole&) = delete;
    ~Ole()
    {
        if (m_started)
            OleUninitialize();
    }

private:
    bool m_started;
};

} // namespace kiv::win
