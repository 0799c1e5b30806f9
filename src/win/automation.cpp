#include "win/automation.h"

#include "win/convert.h"

#include <vector>

namespace kiv::win
{
namespace
{

[[noreturn]] void ThrowOle(HRESULT status)
{
    throw AutomationError{.kind = AutomationError::Kind::Ole, .status = status};
}

std::string TakeString(BSTR text)
{
    if (text == nullptr)
        return {};
    std::string result = FromWide({text, SysStringLen(text)});
    SysFreeString(text);
    return result;
}

} // namespace

Variant::Variant(std::string_view text) : Variant()
{
    const std::wstring wide = ToWide(text);
    m_value.vt = VT_BSTR;
    m_value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Variant::Variant(const wchar_t* text) : Variant()
{
    m_value.vt = VT_BSTR;
    m_value.bstrVal = SysAllocString(text);
}

Variant Variant::Short(short value)
{
    return Of(VT_I2, [value](VARIANT& v) { v.iVal = value; });
}

Variant Variant::Long(long value)
{
    return Of(VT_I4, [value](VARIANT& v) { v.lVal = value; });
}

Variant Variant::Bool(bool value)
{
    return Of(VT_BOOL, [value](VARIANT& v) { v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; });
}

Variant Variant::Float(float value)
{
    return Of(VT_R4, [value](VARIANT& v) { v.fltVal = value; });
}

Variant Variant::Double(double value)
{
    return Of(VT_R8, [value](VARIANT& v) { v.dblVal = value; });
}

Variant Variant::Dispatch(IDispatch* object)
{
    Variant v;
    v.m_value.vt = VT_DISPATCH;
    v.m_value.pdispVal = object;
    if (object != nullptr)
        object->AddRef();
    return v;
}

Variant Variant::Missing()
{
    Variant v;
    v.m_value.vt = VT_ERROR;
    v.m_value.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

Variant::Variant(const Variant& other) : Variant()
{
    VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value));
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other)
        VariantCopy(&m_value, const_cast<VARIANT*>(&other.m_value));
    return *this;
}

std::string Variant::Text() const
{
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&m_value), 0, VT_BSTR)))
        return {};
    return TakeString(text.bstrVal);
}

float Variant::AsFloat() const
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&m_value), 0, VT_R4)))
        return 0;
    return number.fltVal;
}

DispatchObject DispatchObject::Create(const wchar_t* progId)
{
    CLSID id{};
    if (FAILED(CLSIDFromProgID(progId, &id)))
        return {};
    IDispatch* object = nullptr;
    if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object))))
        return {};
    return DispatchObject(object);
}

Variant DispatchObject::GetProperty(DISPID id, std::initializer_list<Variant> arguments) const
{
    return Invoke(id, DISPATCH_PROPERTYGET, arguments, nullptr);
}

DispatchObject DispatchObject::GetObject(DISPID id, std::initializer_list<Variant> arguments) const
{
    Variant result = Invoke(id, DISPATCH_PROPERTYGET, arguments, nullptr);
    if (result.Value().vt != VT_DISPATCH || result.Value().pdispVal == nullptr)
        ThrowOle(DISP_E_TYPEMISMATCH);
    IDispatch* object = result.Value().pdispVal;
    object->AddRef();
    return DispatchObject(object);
}

void DispatchObject::PutProperty(DISPID id, const Variant& value) const
{
    Invoke(id, DISPATCH_PROPERTYPUT, {}, &value);
}

Variant DispatchObject::Call(DISPID id, std::initializer_list<Variant> arguments) const
{
    return Invoke(id, DISPATCH_METHOD, arguments, nullptr);
}

DispatchObject DispatchObject::CallForObject(DISPID id, std::initializer_list<Variant> arguments) const
{
    Variant result = Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, nullptr);
    if (result.Value().vt != VT_DISPATCH || result.Value().pdispVal == nullptr)
        ThrowOle(DISP_E_TYPEMISMATCH);
    IDispatch* object = result.Value().pdispVal;
    object->AddRef();
    return DispatchObject(object);
}

Variant DispatchObject::Invoke(DISPID id, WORD kind, std::initializer_list<Variant> arguments,
                               const Variant* putValue) const
{
    if (!m_object)
        ThrowOle(E_POINTER);
    // IDispatch takes the arguments last first, and a property's new value as a named argument.
    std::vector<VARIANT> reversed;
    if (putValue != nullptr)
        reversed.push_back(putValue->Value());
    for (auto argument = arguments.end(); argument != arguments.begin();)
        reversed.push_back((--argument)->Value());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), putValue != nullptr ? &named : nullptr, static_cast<UINT>(reversed.size()),
                          putValue != nullptr ? 1u : 0u};
    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT status = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                                            putValue != nullptr ? nullptr : result.Get(), &exception, &badArgument);
    if (status == DISP_E_EXCEPTION)
    {
        if (exception.pfnDeferredFillIn != nullptr)
            exception.pfnDeferredFillIn(&exception);
        AutomationError error{.kind = AutomationError::Kind::Dispatch,
                              .status = exception.scode,
                              .errorCode = exception.wCode,
                              .description = TakeString(exception.bstrDescription)};
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        throw error;
    }
    if (FAILED(status))
        ThrowOle(status);
    return result;
}

} // namespace kiv::win
