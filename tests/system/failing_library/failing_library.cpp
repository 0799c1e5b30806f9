// A stand-in for a system library of the program that fails to initialise a given number of times, as one of Wine's
// now and then does in a process that it starts; never shipped. Its exports pass on to the system's own.
//
// It reads the count from failing_library.txt beside it, and each failure writes the count down by one.
#include <windows.h>

#include <cstdio>

namespace
{

/// Takes one failure from the count, if any is left.
bool TakeFailure(HINSTANCE instance)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    wchar_t* name = path + length;
    while (name > path && name[-1] != L'\\')
        --name;
    wcscpy_s(name, MAX_PATH - (name - path), L"failing_library.txt");

    int count = 0;
    if (FILE* file = _wfopen(path, L"r"))
    {
        if (std::fscanf(file, "%d", &count) != 1)
            count = 0;
        std::fclose(file);
    }
    if (count <= 0)
        return false;
    if (FILE* file = _wfopen(path, L"w"))
    {
        std::fprintf(file, "%d\n", count - 1);
        std::fclose(file);
    }
    return true;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    return reason != DLL_PROCESS_ATTACH || !TakeFailure(instance);
}
