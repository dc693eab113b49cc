#pragma once

// Qt's UI Automation providers as a screen reader meets them, reached from inside the process, as
// Windows' UI Automation core receives them, without a client in another process. The first bytes
// of a few functions of uiautomationcore.dll become a jump to the recorders below, so that what Qt
// hands to them lands here: the root provider a window answers WM_GETOBJECT with, and the events Qt
// raises. Whatever resolves those functions, at load time or at run time, reaches the recorders.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <qt_windows.h>

#include <cstring>
#include <functional>
#include <oleauto.h>
#include <uiautomationcore.h>
#include <wrl/client.h>

namespace uiaprobe {

using Microsoft::WRL::ComPtr;

// The pattern interfaces asked for, which the cross compiler's headers lack. Only the slots before
// the last one called matter, and those are declared in their order.
struct ValueProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) = 0;
};

struct InvokeProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

struct SelectionItemProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL *selected) = 0;
};

struct TextRangeProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Clone(TextRangeProvider **range) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(TextRangeProvider *range, BOOL *same) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(int endpoint, TextRangeProvider *range, int rangeEndpoint,
                                                       int *result)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(int unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(int attribute, VARIANT value, BOOL backward,
                                                    TextRangeProvider **range)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase, TextRangeProvider **range)
        = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attribute, VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY **rectangles) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple **element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR *text) = 0;
};

struct Point
{
    double x;
    double y;
};

struct TextProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY **ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY **ranges) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple *child, TextRangeProvider **range) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(Point point, TextRangeProvider **range) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(TextRangeProvider **range) = 0;
};

inline constexpr IID simpleId = {0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
inline constexpr IID fragmentId = {0xf7063da8, 0x8359, 0x439c, {0x92, 0x97, 0xbb, 0xc5, 0x29, 0x9a, 0x7d, 0x87}};
inline constexpr IID fragmentRootId = {0x620ce2a5, 0xab8f, 0x40a9, {0x86, 0xcb, 0xde, 0x3c, 0x75, 0x59, 0x9b, 0x58}};
inline constexpr IID valueId = {0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
inline constexpr IID invokeId = {0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
inline constexpr IID selectionItemId = {0x2acad808, 0xb2d4, 0x452d, {0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2}};
inline constexpr IID textId = {0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};

// Ids of UIAutomationClient.h.
enum Property {
    ControlTypeProperty = 30003,
    NameProperty = 30005,
    HasKeyboardFocusProperty = 30008,
    IsKeyboardFocusableProperty = 30009,
    AutomationIdProperty = 30011,
    ClassNameProperty = 30012,
    ValueValueProperty = 30045,
    FullDescriptionProperty = 30159,
};
enum Pattern {
    InvokePattern = 10000,
    SelectionPattern = 10001,
    ValuePattern = 10002,
    RangeValuePattern = 10003,
    ExpandCollapsePattern = 10005,
    WindowPattern = 10009,
    SelectionItemPattern = 10010,
    TextPattern = 10014,
    TogglePattern = 10015,
};
constexpr LPARAM rootObjectId = -25; // UiaRootObjectId

inline QString fromBstr(BSTR text)
{
    return text ? QString::fromWCharArray(text, int(SysStringLen(text))) : QString();
}

// What Qt handed to one of the event functions.
struct Raised
{
    enum Kind { Event, PropertyChange, Notification };
    Kind kind;
    int id;       // the event's or the property's, or the notification's kind
    QString text; // a property's new value, a notification's text
    ComPtr<IRawElementProviderSimple> source;
};

struct Recorder
{
    ComPtr<IRawElementProviderSimple> root;
    QList<Raised> raised;
    bool notificationsExist = false;
};

inline Recorder &recorder()
{
    static Recorder recorded;
    return recorded;
}

namespace replacement {

inline LRESULT WINAPI returnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple *provider)
{
    recorder().root = provider;
    return 0;
}

// As when a screen reader runs: Qt raises nothing while nobody listens.
inline BOOL WINAPI clientsAreListening()
{
    return TRUE;
}

inline HRESULT WINAPI raiseAutomationEvent(IRawElementProviderSimple *source, EVENTID id)
{
    recorder().raised.append({Raised::Event, id, QString(), source});
    return S_OK;
}

inline HRESULT WINAPI raisePropertyChangedEvent(IRawElementProviderSimple *source, PROPERTYID id, VARIANT,
                                                VARIANT value)
{
    recorder().raised.append(
        {Raised::PropertyChange, id, value.vt == VT_BSTR ? fromBstr(value.bstrVal) : QString(), source});
    return S_OK;
}

inline HRESULT WINAPI raiseNotificationEvent(IRawElementProviderSimple *source, int kind, int, BSTR text, BSTR)
{
    recorder().raised.append({Raised::Notification, kind, fromBstr(text), source});
    return S_OK;
}

} // namespace replacement

// Makes `function` of `module` jump to `to`: mov rax, to; jmp rax. In Wine 8's uiautomationcore.dll
// every function replaced here is longer than those 12 bytes.
inline bool redirect(HMODULE module, const char *function, const void *to)
{
#if defined(__x86_64__) || defined(_M_X64)
    auto *start = reinterpret_cast<unsigned char *>(GetProcAddress(module, function));
    if (!start)
        return false;
    unsigned char jump[12] = {0x48, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xe0};
    const auto address = reinterpret_cast<quintptr>(to);
    std::memcpy(jump + 2, &address, sizeof address);
    DWORD protection = 0;
    if (!VirtualProtect(start, sizeof jump, PAGE_EXECUTE_READWRITE, &protection))
        return false;
    std::memcpy(start, jump, sizeof jump);
    VirtualProtect(start, sizeof jump, protection, &protection);
    FlushInstructionCache(GetCurrentProcess(), start, sizeof jump);
    return true;
#else
    Q_UNUSED(module);
    Q_UNUSED(function);
    Q_UNUSED(to);
    return false;
#endif
}

// Puts the recorders in place; returns what could not be replaced, empty when all went well.
// UiaRaiseNotificationEvent is there from Windows 10 1709 on and not in Wine 8: without it Qt 6.4
// raises a change of the Value instead.
inline QString install()
{
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core)
        return QStringLiteral("uiautomationcore.dll");
    const struct
    {
        const char *name;
        const void *to;
    } functions[] = {
        {"UiaReturnRawElementProvider", reinterpret_cast<const void *>(replacement::returnRawElementProvider)},
        {"UiaClientsAreListening", reinterpret_cast<const void *>(replacement::clientsAreListening)},
        {"UiaRaiseAutomationEvent", reinterpret_cast<const void *>(replacement::raiseAutomationEvent)},
        {"UiaRaiseAutomationPropertyChangedEvent",
         reinterpret_cast<const void *>(replacement::raisePropertyChangedEvent)},
    };
    for (const auto &function : functions) {
        if (!redirect(core, function.name, function.to))
            return QLatin1String(function.name);
    }
    recorder().notificationsExist = GetProcAddress(core, "UiaRaiseNotificationEvent") != nullptr;
    if (recorder().notificationsExist
        && !redirect(core, "UiaRaiseNotificationEvent",
                     reinterpret_cast<const void *>(replacement::raiseNotificationEvent)))
        return QStringLiteral("UiaRaiseNotificationEvent");
    return QString();
}

// The root provider of `window`, as Qt answers the WM_GETOBJECT of UI Automation.
inline ComPtr<IRawElementProviderSimple> rootOf(HWND window)
{
    recorder().root.Reset();
    SendMessageW(window, WM_GETOBJECT, 0, rootObjectId);
    ComPtr<IRawElementProviderSimple> root;
    root.Swap(recorder().root);
    return root;
}

inline QVariant property(IRawElementProviderSimple *element, int id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(element->GetPropertyValue(id, &value)))
        return QVariant();
    QVariant result;
    if (value.vt == VT_BSTR)
        result = fromBstr(value.bstrVal);
    else if (value.vt == VT_I4)
        result = int(value.lVal);
    else if (value.vt == VT_INT) // how Qt 6.8 hands a window's control type
        result = int(value.intVal);
    else if (value.vt == VT_BOOL)
        result = value.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    return result;
}

// The chain of object names from the window down. Qt 6.8 and later start it at the application
// object, unnamed and so called by its class: that part is the same for every element.
inline QString automationId(IRawElementProviderSimple *element)
{
    const QString id = property(element, AutomationIdProperty).toString();
    const QString application = QStringLiteral("QApplication.");
    return id.startsWith(application) ? id.mid(application.size()) : id;
}

template<typename T> ComPtr<T> pattern(IRawElementProviderSimple *element, int id, const IID &iid)
{
    ComPtr<IUnknown> provider;
    ComPtr<T> result;
    if (SUCCEEDED(element->GetPatternProvider(id, provider.GetAddressOf())) && provider)
        provider->QueryInterface(iid, reinterpret_cast<void **>(result.GetAddressOf()));
    return result;
}

inline QString controlTypeName(int id)
{
    static const QHash<int, QString> names {
        {50000, QStringLiteral("Button")}, {50004, QStringLiteral("Edit")},        {50005, QStringLiteral("Hyperlink")},
        {50006, QStringLiteral("Image")},  {50013, QStringLiteral("RadioButton")}, {50014, QStringLiteral("ScrollBar")},
        {50020, QStringLiteral("Text")},   {50025, QStringLiteral("Custom")},      {50026, QStringLiteral("Group")},
        {50032, QStringLiteral("Window")}, {50033, QStringLiteral("Pane")},
    };
    return names.value(id, QString::number(id));
}

// One element, with what a screen reader asks of it.
struct Element
{
    ComPtr<IRawElementProviderSimple> provider;
    int depth = 0;
    int parent = -1; // its index in the walk
    QString controlType;
    QString name;
    QString description;
    QString automationId;
    QString className;
    bool focusable = false;
    bool focused = false;
    // In this order, those it has: Invoke, SelectionItem, Toggle, Value or Value(writable), Text,
    // RangeValue, Selection, ExpandCollapse, Window.
    QString patterns;
    QString value;
    UiaRect bounds {};

    QString line() const
    {
        QString text = QString(depth * 2, QLatin1Char(' ')) + controlType + QLatin1Char(' ')
            + (name.isNull() ? QString() : QLatin1Char('"') + name + QLatin1Char('"')) + QStringLiteral("  id=")
            + automationId + QStringLiteral("  ") + className;
        QStringList flags;
        if (focusable)
            flags << QStringLiteral("focusable");
        if (focused)
            flags << QStringLiteral("focused");
        if (!flags.isEmpty())
            text += QStringLiteral("  [") + flags.join(QStringLiteral(", ")) + QLatin1Char(']');
        if (!patterns.isEmpty())
            text += QStringLiteral("  {") + patterns + QLatin1Char('}');
        if (!value.isEmpty())
            text += QStringLiteral("  value=\"")
                + QString(value).replace(QLatin1Char('\n'), QStringLiteral("\\n")).left(60) + QLatin1Char('"');
        return text;
    }
};

inline QString valueOf(IRawElementProviderSimple *element, bool *readOnly = nullptr)
{
    const ComPtr<ValueProvider> valuePattern = pattern<ValueProvider>(element, ValuePattern, valueId);
    if (!valuePattern)
        return QString();
    BSTR text = nullptr;
    valuePattern->get_Value(&text);
    const QString result = fromBstr(text);
    SysFreeString(text);
    if (readOnly) {
        BOOL locked = FALSE;
        valuePattern->get_IsReadOnly(&locked);
        *readOnly = locked != FALSE;
    }
    return result;
}

// The whole text the Text pattern gives, or a null string where there is none.
inline QString documentText(IRawElementProviderSimple *element)
{
    const ComPtr<TextProvider> text = pattern<TextProvider>(element, TextPattern, textId);
    ComPtr<TextRangeProvider> range;
    if (!text || FAILED(text->get_DocumentRange(range.GetAddressOf())) || !range)
        return QString();
    BSTR all = nullptr;
    range->GetText(-1, &all);
    const QString result = fromBstr(all);
    SysFreeString(all);
    return result;
}

inline Element describe(IRawElementProviderSimple *provider, int depth, int parent)
{
    Element element;
    element.provider = provider;
    element.depth = depth;
    element.parent = parent;
    element.controlType = controlTypeName(property(provider, ControlTypeProperty).toInt());
    element.name = property(provider, NameProperty).toString();
    element.description = property(provider, FullDescriptionProperty).toString();
    element.automationId = automationId(provider);
    element.className = property(provider, ClassNameProperty).toString();
    element.focusable = property(provider, IsKeyboardFocusableProperty).toBool();
    element.focused = property(provider, HasKeyboardFocusProperty).toBool();
    const struct
    {
        int id;
        const char *name;
    } patterns[] = {{InvokePattern, "Invoke"},       {SelectionItemPattern, "SelectionItem"},
                    {TogglePattern, "Toggle"},       {ValuePattern, "Value"},
                    {TextPattern, "Text"},           {RangeValuePattern, "RangeValue"},
                    {SelectionPattern, "Selection"}, {ExpandCollapsePattern, "ExpandCollapse"},
                    {WindowPattern, "Window"}};
    QStringList offered;
    for (const auto &candidate : patterns) {
        ComPtr<IUnknown> found;
        if (FAILED(provider->GetPatternProvider(candidate.id, found.GetAddressOf())) || !found)
            continue;
        QString name = QLatin1String(candidate.name);
        if (candidate.id == ValuePattern) {
            bool readOnly = false;
            element.value = valueOf(provider, &readOnly);
            if (!readOnly)
                name += QStringLiteral("(writable)");
        }
        offered << name;
    }
    element.patterns = offered.join(QLatin1Char(' '));
    ComPtr<IRawElementProviderFragment> fragment;
    if (SUCCEEDED(provider->QueryInterface(fragmentId, reinterpret_cast<void **>(fragment.GetAddressOf()))))
        fragment->get_BoundingRectangle(&element.bounds);
    return element;
}

// The tree below `root` in the order Navigate gives, root first, as a screen reader walks it.
inline QList<Element> walk(IRawElementProviderSimple *root)
{
    QList<Element> elements;
    std::function<void(IRawElementProviderSimple *, int, int)> visit
        = [&](IRawElementProviderSimple *provider, int depth, int parent) {
              const int index = int(elements.size());
              elements.append(describe(provider, depth, parent));
              ComPtr<IRawElementProviderFragment> fragment;
              if (FAILED(provider->QueryInterface(fragmentId, reinterpret_cast<void **>(fragment.GetAddressOf()))))
                  return;
              ComPtr<IRawElementProviderFragment> child;
              fragment->Navigate(NavigateDirection_FirstChild, child.GetAddressOf());
              while (child) {
                  ComPtr<IRawElementProviderSimple> simple;
                  if (SUCCEEDED(child->QueryInterface(simpleId, reinterpret_cast<void **>(simple.GetAddressOf()))))
                      visit(simple.Get(), depth + 1, index);
                  ComPtr<IRawElementProviderFragment> next;
                  child->Navigate(NavigateDirection_NextSibling, next.GetAddressOf());
                  child = next;
              }
          };
    if (root)
        visit(root, 0, -1);
    return elements;
}

// The element the window's root names as focused.
inline QString focusOf(IRawElementProviderSimple *root)
{
    ComPtr<IRawElementProviderFragmentRoot> fragmentRoot;
    ComPtr<IRawElementProviderFragment> focus;
    ComPtr<IRawElementProviderSimple> simple;
    if (FAILED(root->QueryInterface(fragmentRootId, reinterpret_cast<void **>(fragmentRoot.GetAddressOf())))
        || FAILED(fragmentRoot->GetFocus(focus.GetAddressOf())) || !focus
        || FAILED(focus->QueryInterface(simpleId, reinterpret_cast<void **>(simple.GetAddressOf()))))
        return QString();
    return automationId(simple.Get());
}

inline bool invoke(IRawElementProviderSimple *element)
{
    const ComPtr<InvokeProvider> invokePattern = pattern<InvokeProvider>(element, InvokePattern, invokeId);
    return invokePattern && SUCCEEDED(invokePattern->Invoke());
}

inline bool select(IRawElementProviderSimple *element)
{
    const ComPtr<SelectionItemProvider> item
        = pattern<SelectionItemProvider>(element, SelectionItemPattern, selectionItemId);
    return item && SUCCEEDED(item->Select());
}

inline bool isSelected(IRawElementProviderSimple *element)
{
    const ComPtr<SelectionItemProvider> item
        = pattern<SelectionItemProvider>(element, SelectionItemPattern, selectionItemId);
    BOOL selected = FALSE;
    return item && SUCCEEDED(item->get_IsSelected(&selected)) && selected;
}

} // namespace uiaprobe
