#ifndef MKPROGRAMWINDOWFIXTURE_H
#define MKPROGRAMWINDOWFIXTURE_H

#include "MkAccountsFile.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsTextItem.h"
#include "MkMarkTestBench.h"
#include "MkParamRangeManager.h"
#include "MkPermissionTable.h"
#include "MkProgramFolder.h"
#include "MkShapeManager.h"
#include "MkSlotNameGuard.h"
#include "MkSystemFile.h"
#include "MkValueJournal.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// The program's main window on the mark test bench ("device_z540" on the
// fake controller), made afresh for each test function. A test derives from
// it beside QObject and calls startWindow() in init() and stopWindow() in
// cleanup():
//     class tst_Z540 : public QObject, MkProgramWindowFixture
//     void init() { QVERIFY(startWindow()); }
//     void cleanup() { stopWindow(); }
class MkProgramWindowFixture
{
protected:
    // The bench started and the window shown as the first run has it; false
    // when the bench did not come up.
    bool startWindow()
    {
        bench = new MkMarkTestBench;
        if (!bench->start(0))
            return false;
        // As start-up does before the window loads the settings.
        MkParamRangeManager::getInstance()->load();
        MkAccountsFile::forgetSessionLogin();
        MkAccountsFile::writeFirstAccount(true);
        MkValueJournal::open(MkProgramFolder::path());
        MkSlotNameGuard slotNames;
        window = new Z540;
        window->resize(800, 600);
        window->show();
        return true;
    }

    // The program started again in the same folder, on the same bench: the
    // window made anew, the journal of device values opened again;
    // atStart runs before the window is made (as start-up's steps do).
    void restartWindow(const std::function<void()> &atStart = {})
    {
        delete window;
        window = nullptr;
        MkValueJournal::close();
        MkValueJournal::open(MkProgramFolder::path());
        bench->device->setClosing(false);
        if (atStart)
            atStart();
        MkSlotNameGuard slotNames;
        window = new Z540;
        window->resize(800, 600);
        window->show();
    }

    void stopWindow()
    {
        delete window;
        window = nullptr;
        MkValueJournal::close();
        delete bench;
        bench = nullptr;
    }

    // Translators announce themselves to the widgets by posted events.
    void setLanguage(int index)
    {
        window->on_language(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    template <class T = QPushButton>
    T *child(const char *name) const
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no child %s", name);
        return widget;
    }
    MkWidgetEditor *editor() const { return child<MkWidgetEditor>("widgetEditor"); }
    MkWidgetMark *markPage() const { return child<MkWidgetMark>("widgetMarking"); }
    QAbstractButton *markButton(const char *name) const { return markPage()->findChild<QAbstractButton *>(name); }

    // The reason the mark page gives for the last refused or failed mark.
    QString markStatus() const { return markPage()->findChild<QLabel *>("labelMarkStatus")->text(); }

    MkAbstractGraphicsItem *addItem(ShapeType type)
    {
        return editor()->document()->itemMag()->addShape(type, QRectF(0, 0, 10, 10));
    }
    MkGraphicsTextItem *addText() { return dynamic_cast<MkGraphicsTextItem *>(addItem(ShapeType::Text)); }

    // The editor's Save of an untitled document, given path.
    void saveAs(const QString &path)
    {
        MkFileDialogs::Choosers choosers;
        choosers.saveFile = [path](QWidget *) { return path; };
        MkFileDialogs::install(choosers);
        editor()->on_btnSaveFile_clicked();
        MkFileDialogs::install(MkFileDialogs::Choosers());
    }
    // The editor's Open File, given path.
    void openFile(const QString &path)
    {
        MkFileDialogs::Choosers choosers;
        choosers.openMarkFile = [path](QWidget *) { return path; };
        MkFileDialogs::install(choosers);
        child("btnOpenFile")->click();
        MkFileDialogs::install(MkFileDialogs::Choosers());
    }
    // The document saved at path read into manager; false when it does not read.
    static bool readDocument(const QString &path, MkShapeManager &manager)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QDataStream in(&file);
        return manager.load(in);
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An account that logs in as the login dialog lets it.
    void logIn(const QString &name, const QString &type)
    {
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.setValue("AccountGroup/" + name, name);
        accounts.setValue(name + "/AccountName", name);
        accounts.setValue(name + "/AccountType", type);
        accounts.setValue("Login/CurrentLogin", name);
        accounts.sync();
        window->on_Status(true);
    }
    // The System file with every function of the table: administrators all,
    // Operation-1 the functions given, the other types none.
    static void writeRights(const QStringList &operatorFunctions)
    {
        QScopedPointer<QSettings> system(MkSystemFile::open());
        for (const QString &id : MkPermissionTable::allFunctionIds()) {
            const QString granted = operatorFunctions.contains(id) ? "1" : "0";
            system->setValue(id, QVariantMap{ { "A", "1" }, { "B", granted }, { "C", "0" }, { "D", "0" } });
        }
        system->sync();
    }
    static QStringList allFunctionsBut(const QStringList &denied)
    {
        QStringList functions = MkPermissionTable::allFunctionIds();
        for (const QString &id : denied)
            functions.removeAll(id);
        return functions;
    }
    // An operator, olga, allowed everything but saving the document; the
    // screen in English.
    void logInWithoutSaveFile() { logInWithout({}); }
    // The same, denied the functions given as well.
    void logInWithout(const QStringList &denied)
    {
        writeRights(allFunctionsBut(QStringList{ "Save File", "As Save File" } + denied));
        logIn("olga", "Operation-1");
        setLanguage(1);
    }

    // One Mark on the mark page, until the page and the device rest again;
    // false when no job was sent (the mark was refused).
    bool markOnce()
    {
        child("btnMarking")->click();
        QSignalSpy finished(bench->device, &MkAbstractMarkDevice::sigUpdateFinish);
        QSignalSpy failed(bench->device, &MkAbstractMarkDevice::sigMarkFailed);
        markButton("btnMark")->click();
        (void)QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty() || !markPage()->isBusy(); },
                              MkMarkTestBench::WaitMs);
        (void)QTest::qWaitFor([this] { return bench->device->isIdle() && !markPage()->isBusy(); },
                              MkMarkTestBench::WaitMs);
        return !finished.isEmpty();
    }

    MkMarkTestBench *bench = nullptr;
    Z540 *window = nullptr;
};

#endif // MKPROGRAMWINDOWFIXTURE_H
