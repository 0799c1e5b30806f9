// Owners of the few Windows resources that the bridge holds. The bridge sees only base/ and hwapi/, not the
// program's own layer over Windows, so it keeps these two of its own.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace kiv::bridge
{

struct WindowCloser
{
    void operator()(HWND window) const { DestroyWindow(window); }
};
/// A window of ours, destroyed with its children at the end of the owner's life.
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;

struct LocalCloser
{
    void operator()(void* memory) const { LocalFree(memory); }
};
/// A block that the system allocated for us with LocalAlloc, such as the words of the command line.
template <class T>
using LocalMemory = std::unique_ptr<T, LocalCloser>;

} // namespace kiv::bridge
