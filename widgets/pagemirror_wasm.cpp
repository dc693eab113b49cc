#include "widgets/pagemirror.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <utility>

// The page side. Qt puts each window into the page as an element "qt-window-<its id>" in the open
// shadow root of its screen, with a container for accessibility behind the canvas; the mirror's
// elements live there, so that keys pressed while one of them has the page's focus still reach the
// window. They take no Tab stop of their own: the program's focus moves them.
// clang-format off
EM_JS_DEPS(qel_page_mirror, "$UTF8ToString");

EM_JS(void, qelMirrorSync, (const char *json), {
    var windows = JSON.parse(UTF8ToString(json));
    var host = document.getElementById("qt-shadow-container");
    var shadow = host && host.shadowRoot;
    if (!shadow)
        return;
    var mirror = Module.qelMirror;
    if (!mirror) {
        mirror = Module.qelMirror = {elements : new Map()};
    }
    var seen = new Set();
    var focusTarget = null;

    function update(node, parent, parentX, parentY)
    {
        var element = mirror.elements.get(node.id);
        if (!element || element.dataset.qelRole !== node.role) {
            if (element)
                element.remove();
            element = document.createElement("div");
            element.dataset.qel = node.id;
            element.dataset.qelRole = node.role;
            if (node.role)
                element.setAttribute("role", node.role);
            element.addEventListener(
                "click", function(event) {
                    if (event.target === element)
                        Module.qelMirrorActivate(Number(element.dataset.qel));
                });
            mirror.elements.set(node.id, element);
        }
        seen.add(node.id);
        var style = element.style;
        style.position = "absolute";
        style.left = (node.x - parentX) + "px";
        style.top = (node.y - parentY) + "px";
        style.width = node.w + "px";
        style.height = node.h + "px";
        style.overflow = "hidden";
        function attribute(name, value)
        {
            if (value === undefined || value === null || value === "") {
                element.removeAttribute(name);
            } else if (element.getAttribute(name) !== String(value)) {
                element.setAttribute(name, String(value));
            }
        }
        attribute("aria-label", node.label);
        attribute("aria-description", node.description);
        attribute("aria-checked", node.checked);
        attribute("aria-readonly", node.readonly);
        attribute("aria-multiline", node.multiline);
        attribute("aria-disabled", node.disabled);
        attribute("aria-modal", node.modal);
        attribute("tabindex", node.focusable ? "-1" : null);
        if (node.focused && node.focusable)
            focusTarget = element;
        var text = element.firstChild && element.firstChild.nodeType === 3 ? element.firstChild : null;
        if (node.text !== undefined) {
            if (!text) {
                text = document.createTextNode("");
                element.insertBefore(text, element.firstChild);
            }
            if (text.data !== node.text)
                text.data = node.text;
        } else if (text) {
            text.remove();
        }
        var previous = text;
        (node.children || []).forEach(function(child) {
            var childElement = update(child, element, node.x, node.y);
            var wanted = previous ? previous.nextSibling : element.firstChild;
            if (wanted !== childElement)
                element.insertBefore(childElement, wanted);
            previous = childElement;
        });
        if (element.parentNode !== parent)
            parent.appendChild(element);
        return element;
    }

    // Qt's hidden text field for typing, which the program never asks for: not a field to read.
    var fields = document.querySelectorAll("body > input");
    for (var f = 0; f < fields.length; ++f) {
        fields[f].setAttribute("aria-hidden", "true");
        fields[f].tabIndex = -1;
        // Out of the accessibility tree even while Qt gives it the focus; keys reach the windows
        // all the same.
        fields[f].inert = true;
    }
    windows.forEach(function(window) {
        var frame = shadow.getElementById("qt-window-" + window.window);
        var container = frame && frame.querySelector(".qt-window-a11y-container");
        if (!container)
            return;
        for (var i = 0; i < container.children.length; ++i) {
            var child = container.children[i];
            // Qt's own offer to switch its bridge on, which a screen reader would have to find first.
            if (!child.dataset.qel)
                child.hidden = true;
        }
        // The title bar Qt puts above the window: its blanks stand as in the title, its pictures say
        // nothing, its close box is a button.
        var title = frame.querySelector(".title-bar .window-name");
        if (title)
            title.style.whiteSpace = "pre";
        var buttons = frame.querySelectorAll(".title-bar .image-button");
        for (var b = 0; b < buttons.length; ++b) {
            var picture = buttons[b].querySelector("img");
            if (picture)
                picture.alt = "";
        }
        if (buttons.length) {
            var close = buttons[buttons.length - 1];
            close.setAttribute("role", "button");
            close.setAttribute("aria-label", window.close);
        }
        var root = update(window.tree, container, window.tree.x, window.tree.y);
        root.style.left = "0px";
        root.style.top = "0px";
    });
    mirror.elements.forEach(function(element, id) {
        if (!seen.has(id)) {
            element.remove();
            mirror.elements.delete(id);
        }
    });
    // After Qt has handed the focus to its own input element, which it does for any text box.
    if (focusTarget)
        setTimeout(function() {
            if (focusTarget.isConnected && shadow.activeElement !== focusTarget)
                focusTarget.focus({preventScroll : true});
        }, 0);
});

// Announcements go to live regions of the page itself, outside the windows, so that they outlive
// a window that closes.
EM_JS(void, qelMirrorAnnounce, (const char *message, bool assertive), {
    var id = assertive ? "qel-live-assertive" : "qel-live-polite";
    var region = document.getElementById(id);
    if (!region) {
        region = document.createElement("div");
        region.id = id;
        region.setAttribute("aria-live", assertive ? "assertive" : "polite");
        region.style.cssText = "position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);";
        document.body.appendChild(region);
    }
    // A new text node, so that the same message twice is spoken twice.
    region.textContent = "";
    region.appendChild(document.createTextNode(UTF8ToString(message)));
});

// clang-format on

EMSCRIPTEN_BINDINGS(qel_page_mirror)
{
    emscripten::function("qelMirrorActivate", &widgets::PageMirror::activate);
}

namespace widgets {

namespace {

PageMirror *instance = nullptr;

QString ariaRole(QAccessibleInterface *iface)
{
    // A message box is an alert message to Qt, and a dialog that says something at once to a reader.
    static const std::pair<QAccessible::Role, const char *> roles[] {
        {QAccessible::Window, "region"},
        {QAccessible::Dialog, "dialog"},
        {QAccessible::AlertMessage, "alertdialog"},
        {QAccessible::PushButton, "button"},
        {QAccessible::RadioButton, "radio"},
        {QAccessible::CheckBox, "checkbox"},
        {QAccessible::EditableText, "textbox"},
        {QAccessible::Link, "link"},
        {QAccessible::Graphic, "img"},
    };
    if (iface->role() != QAccessible::Grouping) {
        for (const auto &[qtRole, aria] : roles) {
            if (qtRole == iface->role())
                return QLatin1String(aria);
        }
        return QString();
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        if (iface->child(i)->role() == QAccessible::RadioButton)
            return QStringLiteral("radiogroup");
    }
    return QStringLiteral("group");
}

QString ariaFlag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QJsonObject describe(QAccessibleInterface *iface)
{
    const QAccessible::State state = iface->state();
    const QString role = ariaRole(iface);
    const QString name = iface->text(QAccessible::Name);
    const QRect rect = iface->rect();
    QJsonObject node {
        {QStringLiteral("id"), QString::number(QAccessible::uniqueId(iface))},
        {QStringLiteral("role"), role},
        {QStringLiteral("x"), rect.x()},
        {QStringLiteral("y"), rect.y()},
        {QStringLiteral("w"), rect.width()},
        {QStringLiteral("h"), rect.height()},
    };
    const QAccessible::Role qtRole = iface->role();
    if (qtRole == QAccessible::StaticText) {
        node[QStringLiteral("text")] = name;
    } else if (qtRole == QAccessible::EditableText) {
        node[QStringLiteral("label")] = name;
        node[QStringLiteral("text")] = iface->text(QAccessible::Value);
        node[QStringLiteral("readonly")] = ariaFlag(state.readOnly);
        node[QStringLiteral("multiline")] = ariaFlag(state.multiLine);
    } else if (!role.isEmpty()) {
        node[QStringLiteral("label")] = name;
    }
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty() && description != name)
        node[QStringLiteral("description")] = description;
    if (qtRole == QAccessible::RadioButton || qtRole == QAccessible::CheckBox)
        node[QStringLiteral("checked")] = ariaFlag(state.checked);
    if (state.disabled)
        node[QStringLiteral("disabled")] = ariaFlag(true);
    if ((qtRole == QAccessible::Dialog || qtRole == QAccessible::AlertMessage) && state.modal)
        node[QStringLiteral("modal")] = ariaFlag(true);
    if (state.focusable)
        node[QStringLiteral("focusable")] = true;
    if (state.focused)
        node[QStringLiteral("focused")] = true;

    QJsonArray children;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child || child->state().invisible)
            continue;
        // Scroll bars and the announcer's own see-through label say nothing a reader needs; the
        // announcer speaks through the live regions.
        if (child->role() == QAccessible::ScrollBar || child->role() == QAccessible::Notification)
            continue;
        children.append(describe(child));
    }
    if (!children.isEmpty())
        node[QStringLiteral("children")] = children;
    return node;
}

} // namespace

PageMirror::PageMirror(QObject *parent) : QObject(parent)
{
    QAccessible::installUpdateHandler(&PageMirror::accessibilityUpdated);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &PageMirror::scheduleSync);
}

void PageMirror::install()
{
    if (!instance)
        instance = new PageMirror(qApp);
}

void PageMirror::activate(unsigned id)
{
    QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions)
        return;
    const QStringList names = actions->actionNames();
    for (const QString &name :
         {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (names.contains(name)) {
            actions->doAction(name);
            return;
        }
    }
}

bool PageMirror::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowTitleChange:
        if (watched->isWidgetType())
            scheduleSync();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PageMirror::accessibilityUpdated(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        auto *announcement = static_cast<QAccessibleAnnouncementEvent *>(event);
        qelMirrorAnnounce(announcement->message().toUtf8().constData(),
                          announcement->politeness() == QAccessible::AnnouncementPoliteness::Assertive);
        return;
    }
#endif
    // A message box shows itself with an alert: its text is spoken at once, before its button.
    if (event->type() == QAccessible::Alert) {
        if (const auto *box = qobject_cast<const QMessageBox *>(event->object()))
            qelMirrorAnnounce(box->text().toUtf8().constData(), true);
    }
    if (instance)
        instance->scheduleSync();
}

void PageMirror::scheduleSync()
{
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, &PageMirror::sync);
}

void PageMirror::sync()
{
    m_syncPending = false;
    QJsonArray windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (!widget->isVisible() || !widget->windowHandle())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface)
            continue;
        windows.append(QJsonObject {
            {QStringLiteral("window"), QString::number(widget->windowHandle()->winId())},
            {QStringLiteral("close"), QCoreApplication::translate("PageMirror", "Закрыть")},
            {QStringLiteral("tree"), describe(iface)},
        });
    }
    qelMirrorSync(QJsonDocument(windows).toJson(QJsonDocument::Compact).constData());
}

} // namespace widgets
