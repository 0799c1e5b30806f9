// A stand-in for the two Office applications that the reports drive, for the system tests only. Registered in the
// test's own Wine prefix as "Word.Application" and "Excel.Application", it answers every automation call, writes
// one line per call into fake_office.log beside itself, counts its live objects, saves the files that SaveAs and
// Save name, and fails the calls that fake_office.ini names:
//
//     fail Excel 0x11C      the call with that dispatch identifier raises an error of the application's own
//     refuse Word 0x66      the call fails as a broken connection would, with E_FAIL
//     throw Excel 0x2AA     the call lets a C++ exception escape, as a faulty in-process server may
//     version 11.0          what Application.Version answers
#include <windows.h>

#include <oaidl.h>
#include <ole2.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// {6B2D1E70-0C55-4A0B-9E55-4B4956570001} and ...0002; the tests register these.
constexpr CLSID kWordClass = {0x6b2d1e70, 0x0c55, 0x4a0b, {0x9e, 0x55, 0x4b, 0x49, 0x56, 0x57, 0x00, 0x01}};
constexpr CLSID kExcelClass = {0x6b2d1e70, 0x0c55, 0x4a0b, {0x9e, 0x55, 0x4b, 0x49, 0x56, 0x57, 0x00, 0x02}};

// The object model's members that the stand-in does more for than log.
constexpr DISPID kExcelVersion = 0x188;
constexpr DISPID kExcelOpen = 0x2AA;
constexpr DISPID kExcelSaveAs = 0x11C;
constexpr DISPID kWordOpen = 0xF;
constexpr DISPID kWordSaveAs = 0x66;
constexpr DISPID kWordSave = 0x6C;
constexpr DISPID kWordTypeText = 0x1FB;
constexpr DISPID kWordPageHeight = 0x6A;

HMODULE g_module = nullptr;
std::atomic<long> g_liveObjects = 0;
std::atomic<long> g_nextObject = 1;
std::mutex g_lock; // guards the state below and the log
std::wstring g_openedText;
std::string g_typedText;

std::filesystem::path Beside(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(g_module, path, MAX_PATH);
    return std::filesystem::path(path).parent_path() / name;
}

void Log(std::string line)
{
    line += '\n';
    const HANDLE file = CreateFileW(Beside(L"fake_office.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

std::string Narrow(const wchar_t* text, UINT length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), size, nullptr, nullptr);
    return result;
}

std::vector<std::string> Settings()
{
    std::vector<std::string> lines;
    std::ifstream file(Beside(L"fake_office.ini"));
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool IsSet(const char* what, const char* application, DISPID id)
{
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%s %s 0x%lX", what, application, static_cast<unsigned long>(id));
    for (const std::string& line : Settings())
        if (line == wanted)
            return true;
    return false;
}

std::wstring VersionText()
{
    for (const std::string& line : Settings())
        if (line.rfind("version ", 0) == 0)
            return std::wstring(line.begin() + 8, line.end());
    return L"16.0";
}

std::string Describe(const VARIANT& value)
{
    char text[64];
    switch (value.vt)
    {
    case VT_BSTR:
        return '"' + Narrow(value.bstrVal, SysStringLen(value.bstrVal)) + '"';
    case VT_I2:
        return std::to_string(value.iVal);
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    case VT_R4:
        std::snprintf(text, sizeof text, "%g", value.fltVal);
        return text;
    case VT_R8:
        std::snprintf(text, sizeof text, "%g", value.dblVal);
        return text;
    case VT_ERROR:
        return value.scode == DISP_E_PARAMNOTFOUND ? "missing" : "error";
    case VT_DISPATCH:
        return "object";
    default:
        return "?";
    }
}

void WriteFile(const VARIANT& name, const std::string& contents)
{
    if (name.vt != VT_BSTR)
        return;
    std::ofstream(std::filesystem::path(name.bstrVal), std::ios::binary) << contents;
}

std::string ReadFile(const VARIANT& name)
{
    if (name.vt != VT_BSTR)
        return {};
    std::ifstream file(std::filesystem::path(name.bstrVal), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class FakeObject final : public IDispatch
{
public:
    FakeObject(const char* application, DISPID madeBy)
        : m_application(application), m_madeBy(madeBy), m_number(g_nextObject++)
    {
        ++g_liveObjects;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IDispatch)
        {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
        {
            const long live = --g_liveObjects;
            {
                const std::lock_guard lock(g_lock);
                Log(std::string(m_application) + " released " + std::to_string(m_number) + " live " +
                    std::to_string(live));
            }
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override
    {
        // The arguments come last first.
        std::vector<VARIANT> arguments(parameters->rgvarg, parameters->rgvarg + parameters->cArgs);
        std::vector<VARIANT> inOrder(arguments.rbegin(), arguments.rend());
        const bool put = (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        const bool get = !put && (kind & DISPATCH_METHOD) == 0;
        {
            const std::lock_guard lock(g_lock);
            char head[96];
            std::snprintf(head, sizeof head, "%s %ld %s 0x%lX", m_application, m_number,
                          put   ? "put"
                          : get ? "get"
                                : "call",
                          static_cast<unsigned long>(id));
            std::string line = head;
            for (const VARIANT& argument : inOrder)
                line += " " + Describe(argument);
            Log(line);
        }
        if (IsSet("refuse", m_application, id))
            return E_FAIL;
        if (IsSet("throw", m_application, id))
            throw std::runtime_error("the stand-in's own failure");
        if (IsSet("fail", m_application, id))
        {
            if (exception != nullptr)
            {
                *exception = {};
                exception->wCode = 1004;
                exception->bstrDescription = SysAllocString(L"Fake failure");
            }
            return DISP_E_EXCEPTION;
        }
        if (put)
            return S_OK;
        Act(id, inOrder);
        if (result == nullptr)
            return S_OK;
        VariantInit(result);
        if (IsExcel() && id == kExcelVersion)
        {
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(VersionText().c_str());
        }
        else if (id == DISPID_VALUE && inOrder.empty())
        {
            // A number read through an object's default value, such as the page size.
            result->vt = VT_R4;
            result->fltVal = m_madeBy == kWordPageHeight ? 841.9f : 595.3f;
        }
        else
        {
            result->vt = VT_DISPATCH;
            result->pdispVal = new FakeObject(m_application, id);
        }
        return S_OK;
    }

private:
    bool IsExcel() const { return m_application[0] == 'E'; }

    void Act(DISPID id, const std::vector<VARIANT>& arguments)
    {
        const std::lock_guard lock(g_lock);
        if (arguments.empty())
        {
            if (!IsExcel() && id == kWordSave)
                WriteDocument();
            return;
        }
        if (IsExcel() && id == kExcelOpen)
            g_openedText = std::wstring(arguments[0].vt == VT_BSTR ? arguments[0].bstrVal : L"");
        else if (IsExcel() && id == kExcelSaveAs)
        {
            VARIANT source{};
            source.vt = VT_BSTR;
            source.bstrVal = SysAllocString(g_openedText.c_str());
            WriteFile(arguments[0], "workbook format " + Describe(arguments[1]) + "\r\n" + ReadFile(source));
            VariantClear(&source);
        }
        else if (!IsExcel() && id == kWordSaveAs)
        {
            m_savedAs = arguments[0].vt == VT_BSTR ? arguments[0].bstrVal : L"";
            g_savedDocument = m_savedAs;
            WriteDocument();
        }
        else if (!IsExcel() && id == kWordOpen)
        {
            // Saved where it came from; what it held stays in front of what is typed.
            g_savedDocument = arguments[0].vt == VT_BSTR ? arguments[0].bstrVal : L"";
            g_typedText = ReadFile(arguments[0]);
            g_opened = true;
        }
        else if (!IsExcel() && id == kWordTypeText && arguments[0].vt == VT_BSTR)
            g_typedText += Narrow(arguments[0].bstrVal, SysStringLen(arguments[0].bstrVal));
    }

    static void WriteDocument()
    {
        std::ofstream(std::filesystem::path(g_savedDocument), std::ios::binary)
            << (g_opened ? "" : "document\r\n") << g_typedText;
    }

    const char* m_application;
    DISPID m_madeBy;
    long m_number;
    std::atomic<ULONG> m_references = 1;
    std::wstring m_savedAs;
    static inline std::wstring g_savedDocument;
    static inline bool g_opened = false;
};

class Factory final : public IClassFactory
{
public:
    explicit Factory(const char* application) : m_application(application) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IClassFactory)
        {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        {
            const std::lock_guard lock(g_lock);
            Log(std::string(m_application) + " started");
        }
        auto* application = new FakeObject(m_application, DISPID_UNKNOWN);
        const HRESULT status = application->QueryInterface(id, object);
        application->Release();
        return status;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    const char* m_application;
};

Factory g_wordFactory("Word");
Factory g_excelFactory("Excel");

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID interfaceId, void** object)
{
    if (id == kWordClass)
        return g_wordFactory.QueryInterface(interfaceId, object);
    if (id == kExcelClass)
        return g_excelFactory.QueryInterface(interfaceId, object);
    *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return g_liveObjects == 0 ? S_OK : S_FALSE;
}
