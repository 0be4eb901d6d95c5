#ifndef MKTOUCHKEYS_H
#define MKTOUCHKEYS_H

#include "MkTestWait.h"
#include "MkTouchKeyboard.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchDevice>
#include <QtTest>

// Types on the touch keyboard as a finger does: each key is found in the
// keyboard's window by what it types and touched at its place there.
//     QVERIFY(MkTouchKeys::type(QStringLiteral("lot 12/b")));
//     QVERIFY(MkTouchKeys::touch(MkTouchKeys::hideKey()));
// Letters are typed from the letters, digits and other characters from the
// symbols (the "&123" key switches, and back). Capitals are not typed here.
namespace MkTouchKeys {

inline QQuickWindow *window()
{
    return MkTouchKeyboard::window();
}

inline QTouchDevice *finger()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// Every key shown, in the order of the rows.
inline void collect(QQuickItem *item, QList<QQuickItem *> &keys)
{
    if (!item->isVisible())
        return;
    const QMetaObject *type = item->metaObject();
    if (type->indexOfProperty("key") >= 0 && type->indexOfProperty("functionKey") >= 0
        && type->indexOfProperty("text") >= 0)
        keys << item;
    for (QQuickItem *child : item->childItems())
        collect(child, keys);
}

inline QList<QQuickItem *> keys()
{
    QList<QQuickItem *> found;
    if (window())
        collect(window()->contentItem(), found);
    return found;
}

// The key that types the text.
inline QQuickItem *key(const QString &text)
{
    for (QQuickItem *key : keys()) {
        if (key->property("text").toString() == text)
            return key;
    }
    return nullptr;
}

// The key of that QML type: "HideKeyboardKey", "SymbolModeKey", "EnterKey",
// "BackspaceKey", "ShiftKey", "SpaceKey".
inline QQuickItem *keyOfType(const char *type)
{
    for (QQuickItem *key : keys()) {
        if (QByteArray(key->metaObject()->className()).startsWith(type))
            return key;
    }
    return nullptr;
}

inline QQuickItem *hideKey()
{
    return keyOfType("HideKeyboardKey");
}

inline QPoint centreOf(QQuickItem *key)
{
    return key->mapToScene(QPointF(key->width() / 2, key->height() / 2)).toPoint();
}

inline void press(QQuickItem *key)
{
    QTest::touchEvent(window(), finger()).press(0, centreOf(key), window());
}

inline void release(QQuickItem *key)
{
    QTest::touchEvent(window(), finger()).release(0, centreOf(key), window());
}

// Touches the key; false without one.
inline bool touch(QQuickItem *key)
{
    if (!key || !window())
        return false;
    press(key);
    QTest::qWait(20);
    release(key);
    QTest::qWait(20);
    return true;
}

// A key for the character, switching between letters and symbols once.
// The keys of a keyboard just opened show once its layout has loaded.
inline QQuickItem *keyFor(const QString &character)
{
    (void)QTest::qWaitFor([] { return keyOfType("SymbolModeKey") != nullptr; }, MkTestWait::LongMs);
    if (QQuickItem *found = key(character))
        return found;
    if (!touch(keyOfType("SymbolModeKey")))
        return nullptr;
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = key(character)) != nullptr; }, MkTestWait::LongMs);
    return found;
}

inline bool type(const QString &text)
{
    for (const QChar character : text) {
        if (!touch(keyFor(character))) {
            qWarning("no key types \"%s\"", qPrintable(QString(character)));
            return false;
        }
    }
    return true;
}

} // namespace MkTouchKeys

#endif // MKTOUCHKEYS_H
