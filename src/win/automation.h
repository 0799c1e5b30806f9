// Late-bound OLE Automation: objects reached through IDispatch by fixed dispatch identifiers, and the failures that
// such calls raise.
#pragma once

#include "win/com.h"

#include <initializer_list>
#include <oaidl.h>
#include <string>
#include <string_view>

namespace kiv::win
{

/// A failed automation call. `kind` tells whether the server reported an error of its own (with its code and text)
/// or the call itself failed (with the status code).
struct AutomationError
{
    enum class Kind
    {
        Ole,
        Dispatch,
    };

    Kind kind = Kind::Ole;
    HRESULT status = S_OK;
    unsigned errorCode = 0; ///< the server's own, for Kind::Dispatch
    std::string description;
};

/// Owns one VARIANT.
class Variant
{
public:
    Variant() { VariantInit(&m_value); }
    Variant(std::string_view text);
    Variant(const wchar_t* text);
    static Variant Short(short value);
    static Variant Long(long value);
    static Variant Bool(bool value);
    static Variant Float(float value);
    static Variant Double(double value);
    static Variant Dispatch(IDispatch* object); ///< adds a reference
    /// The value for an argument that is left out.
    static Variant Missing();

    Variant(const Variant& other);
    Variant& operator=(const Variant& other);
    ~Variant() { VariantClear(&m_value); }

    VARIANT* Get() { return &m_value; }
    const VARIANT& Value() const { return m_value; }

    /// The value as text; empty when it is no text and cannot become one.
    std::string Text() const;
    /// As a float; 0 when it cannot become one.
    float AsFloat() const;

private:
    /// A variant of `type` whose value `set` writes.
    template <class Set>
    static Variant Of(VARTYPE type, Set set)
    {
        Variant made;
        made.m_value.vt = type;
        set(made.m_value);
        return made;
    }

    VARIANT m_value;
};

/// An empty holder or one reference to an automation object. Every call throws AutomationError on failure.
class DispatchObject
{
public:
    DispatchObject() = default;
    explicit DispatchObject(IDispatch* adopted) : m_object(adopted) {}

    /// Starts the server registered under `progId`. Empty when it is not installed or cannot start.
    static DispatchObject Create(const wchar_t* progId);

    explicit operator bool() const { return m_object != nullptr; }
    void Release() { m_object.reset(); }
    IDispatch* Get() const { return m_object.get(); }

    /// Arguments are given in the order the object model names them.
    Variant GetProperty(DISPID id, std::initializer_list<Variant> arguments = {}) const;
    DispatchObject GetObject(DISPID id, std::initializer_list<Variant> arguments = {}) const;
    void PutProperty(DISPID id, const Variant& value) const;
    Variant Call(DISPID id, std::initializer_list<Variant> arguments = {}) const;
    DispatchObject CallForObject(DISPID id, std::initializer_list<Variant> arguments = {}) const;

private:
    Variant Invoke(DISPID id, WORD kind, std::initializer_list<Variant> arguments, const Variant* putValue) const;

    ComPtr<IDispatch> m_object;
};

} // namespace kiv::win
