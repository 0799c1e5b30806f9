// Owners for Windows handles: each closes its handle at the end of its life.
#pragma once

#include <filesystem>
#include <utility>
#include <windows.h>

namespace kiv::win
{

/// The sole owner of a `T` that is given back with `Close`. `None` stands for no handle: null for most kinds.
template <class T, auto Close, T None = T{}>
class Owned
{
public:
    Owned() = default;
    explicit Owned(T handle) : m_handle(handle) {}
    Owned(Owned&& other) noexcept : m_handle(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    ~Owned() { Reset(); }

    T Get() const { return m_handle; }
    operator T() const { return m_handle; }
    bool IsValid() const { return m_handle != None; }

    /// Hands the handle to a new owner.
    [[nodiscard]] T Release() { return std::exchange(m_handle, None); }

    void Reset(T handle = None)
    {
        if (T old = std::exchange(m_handle, handle); old != None)
            Close(old);
    }

    /// For calls that return a handle through a pointer.
    T* Receive()
    {
        Reset();
        return &m_handle;
    }

private:
    T m_handle = None;
};

// The address of an imported function is not a constant, so each closer is a function of ours.
namespace closers
{
inline void Kernel(HANDLE handle)
{
    CloseHandle(handle);
}
inline void Module(HMODULE module)
{
    FreeLibrary(module);
}
inline void Key(HKEY key)
{
    RegCloseKey(key);
}
inline void Global(HGLOBAL memory)
{
    GlobalFree(memory);
}
inline void Icon(HICON icon)
{
    DestroyIcon(icon);
}
inline void Menu(HMENU menu)
{
    DestroyMenu(menu);
}
inline void View(void* view)
{
    UnmapViewOfFile(view);
}
inline void Search(HANDLE search)
{
    FindClose(search);
}
inline void Window(HWND window)
{
    DestroyWindow(window);
}
} // namespace closers

using Handle = Owned<HANDLE, closers::Kernel>;
using RegistryKey = Owned<HKEY, closers::Key>;
using GlobalMemory = Owned<HGLOBAL, closers::Global>;
using Icon = Owned<HICON, closers::Icon>;
/// A view of a file mapping.
using MappedView = Owned<void*, closers::View>;
/// A search of a folder's entries.
using FileSearch = Owned<HANDLE, closers::Search>;
/// A window that no C++ object handles (win::Window is one that does): destroyed with its owner.
using OwnedWindow = Owned<HWND, closers::Window>;

/// Owns the result of `CreateFile` and its kin, which report failure with INVALID_HANDLE_VALUE and not with null.
inline Handle OwnFile(HANDLE file)
{
    return Handle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

/// The bytes of a global memory block, locked for the scope.
template <class T>
class Locked
{
public:
    explicit Locked(HGLOBAL memory) : m_memory(memory), m_data(static_cast<T*>(GlobalLock(memory))) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { GlobalUnlock(m_memory); }

    T* Get() const { return m_data; }
    T* operator->() const { return m_data; }

private:
    HGLOBAL m_memory;
    T* m_data;
};

/// A dynamic library, loaded for the object's life.
class Library
{
public:
    Library() = default;
    /// Give a full path: a bare name would also be sought in the current folder and along PATH.
    explicit Library(const std::filesystem::path& file) : m_module(LoadLibraryW(file.c_str())) {}

    bool IsLoaded() const { return m_module != nullptr; }

    /// The export of that name as a function pointer of type `Pointer`, or null.
    template <class Pointer>
    Pointer Find(const char* name) const
    {
        return IsLoaded() ? reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, name)))
                          : nullptr;
    }

private:
    Owned<HMODULE, closers::Module> m_module;
};

} // namespace kiv::win
