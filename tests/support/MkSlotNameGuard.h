#ifndef MKSLOTNAMEGUARD_H
#define MKSLOTNAMEGUARD_H

#include <QByteArray>
#include <QString>
#include <QtTest>

// Fails the running test when a form's setupUi finds a slot named
// on_<object>_<signal> with no such object or signal ("No matching signal"):
// a renamed object in a .ui file would otherwise cut its slot silently. Make
// one in the test function (or in init) before the form is built; every
// message still goes on to the test log.
//     MkSlotNameGuard slotNames;
//     MkWidgetLogin dialog;
class MkSlotNameGuard
{
public:
    MkSlotNameGuard() { previous() = qInstallMessageHandler(&MkSlotNameGuard::handle); }
    ~MkSlotNameGuard() { qInstallMessageHandler(previous()); }

    MkSlotNameGuard(const MkSlotNameGuard &) = delete;
    MkSlotNameGuard &operator=(const MkSlotNameGuard &) = delete;

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (previous())
            previous()(type, context, text);
        if (!text.startsWith(QLatin1String("QMetaObject::connectSlotsByName: No matching signal")))
            return;
        const QByteArray message = text.toLocal8Bit();
        if (QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        else
            qFatal("%s", message.constData());
    }
};

#endif // MKSLOTNAMEGUARD_H
