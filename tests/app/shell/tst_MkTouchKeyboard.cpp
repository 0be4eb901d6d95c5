#include "MkAbstractGraphicsItem.h"
#include "MkAccountsFile.h"
#include "MkFakeController.h"
#include "MkGraphicsTextItem.h"
#include "MkKeyboard.h"
#include "MkKeypadFilter.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"
#include "MkRecordingCommandRunner.h"
#include "MkScreenshot.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkTestWait.h"
#include "MkTouchKeyboard.h"
#include "MkTouchKeys.h"
#include "MkWidgetEditor.h"
#include "MkWidgetFileManager.h"
#include "MkWidgetItemPropertyEditor.h"
#include "MkWidgetItemTextEditor.h"
#include "MkWidgetLogin.h"
#include "Z540.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Text typed by touch in the program as it starts: a touch on a text field
// opens Qt's virtual keyboard at the bottom of the screen, its keys (touched
// at their places in the keyboard's window) type into the field, the field
// stays in sight above it, a password is never shown magnified, and a
// number still opens the keypad alone. The test runs offscreen and on an X
// server of the panel's smallest size, 800 x 480 (tst_MkTouchKeyboard_x11).
class tst_MkTouchKeyboard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    MkFakeController controller;
    MkStartup *startup = nullptr;
    Z540 *window = nullptr;

    template <class T = QPushButton>
    T *child(QWidget *parent, const char *name) const
    {
        return parent->findChild<T *>(QLatin1String(name));
    }
    MkWidgetEditor *editor() const { return child<MkWidgetEditor>(window, "widgetEditor"); }

    static void touch(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    static QRect onScreen(const QWidget *widget)
    {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }

    // The field shows whole between the top of the screen and the keyboard.
    static bool inSight(const QWidget *field)
    {
        const QRect keys = MkTouchKeyboard::area();
        const QRect shown = onScreen(field);
        return !keys.isEmpty() && shown.bottom() < keys.top() && shown.top() >= 0;
    }

    // The keyboard's key preview, shown now.
    static bool previewShown()
    {
        auto *preview = MkTouchKeys::window()->contentItem()->findChild<QQuickItem *>(
            QStringLiteral("characterPreviewBubble"));
        return preview && preview->isVisible() && preview->opacity() > 0;
    }

    // Holds the key down and says whether the keyboard showed what it types.
    static bool shownWhileHeld(const QString &character)
    {
        QQuickItem *key = MkTouchKeys::keyFor(character);
        if (!key)
            return false;
        MkTouchKeys::press(key);
        const bool held = QTest::qWaitFor([key] { return key->property("pressed").toBool(); }, MkTestWait::LongMs);
        const bool shown = previewShown();
        MkTouchKeys::release(key);
        QTest::qWait(20);
        return held && shown;
    }

    // What the screen shows: the X server's screen, or offscreen the
    // windows drawn one over the other as they stand.
    static void saveScreen(const QString &name)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QString shot = QStringLiteral("%1-%2x%3").arg(name).arg(screen->size().width()).arg(screen->size().height());
        QPixmap picture;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            picture = screen->grabWindow(0);
        } else {
            picture = QPixmap(screen->size());
            picture.fill(Qt::black);
            QPainter painter(&picture);
            QWidgetList windows;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->windowType() != Qt::ToolTip)
                    windows << widget;
            }
            // The main window under the others; the modal one on top.
            std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
                const auto rank = [](QWidget *w) {
                    return qobject_cast<Z540 *>(w) ? 0 : w == QApplication::activeModalWidget() ? 2 : 1;
                };
                return rank(a) < rank(b);
            });
            for (QWidget *widget : windows)
                painter.drawPixmap(widget->geometry().topLeft(), widget->grab());
            const QRect keys = MkTouchKeyboard::area();
            if (!keys.isEmpty()) {
                const QImage keyboard = screen->grabWindow(MkTouchKeyboard::window()->winId()).toImage();
                painter.drawImage(keys.topLeft(), keyboard.copy(keys.translated(-MkTouchKeyboard::window()->position())));
            }
        }
        QVERIFY(QDir().mkpath(MkScreenshot::folder()));
        QVERIFY(picture.save(MkScreenshot::path(shot), "PNG"));
    }

    // Runs the steps while the modal dialog the click opens is up; the
    // dialog is closed after them if they left it open.
    static void whileModal(QAbstractButton *opener, std::function<void(QWidget *)> steps)
    {
        QTimer::singleShot(0, [steps] {
            QWidget *dialog = nullptr;
            (void)QTest::qWaitFor([&dialog] { return (dialog = QApplication::activeModalWidget()) != nullptr; },
                                  MkTestWait::LongMs);
            QPointer<QWidget> open(dialog);
            auto closing = qScopeGuard([open] {
                if (open && open->isVisible())
                    open->close();
            });
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), MkTestWait::LongMs);
            steps(dialog);
        });
        opener->click();
    }

    // Clears the field by the keyboard's backspace, from its end.
    static void eraseByTouch(QLineEdit *field)
    {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
        for (int left = field->text().size() + 1; left > 0 && !field->text().isEmpty(); --left)
            MkTouchKeys::touch(MkTouchKeys::keyOfType("BackspaceKey"));
    }

    // The text field of the item window's shown text block.
    QLineEdit *itemTextField(MkWidgetItemPropertyEditor *panel) const
    {
        QLineEdit *text = nullptr;
        for (auto *block : panel->findChildren<MkWidgetItemTextEditor *>()) {
            if (block->isVisible())
                text = child<QLineEdit>(block, "lineEdit");
        }
        return text;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(MkTouchKeyboard::isChosen());
        QVERIFY(folder.isValid());
        QVERIFY(controller.listen());
        MkProgramFolder::setPath(folder.path());
        QVERIFY(MkStartupFiles::write(folder.path(), controller.port()));
        startup = new MkStartup(*qApp, this);
        QVERIFY(startup->run({ "Z540" }));
        window = startup->mainWindow();
        window->on_language(1);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Something to save.
        child(editor(), "btnText")->click();
        QCOMPARE(editor()->itemList().size(), 1);
    }

    void cleanupTestCase()
    {
        startup->finish();
        MkProgramFolder::setPath(QString());
    }

    void cleanup()
    {
        QGuiApplication::inputMethod()->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
        if (QWidget *panel = editor()->propertyEditor(); panel->isVisible())
            panel->close();
        window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), MkTestWait::LongMs);
        window->on_language(1);
    }

    // The item window's text: the keyboard opens at a touch, in the
    // interface's language as far as it has one, types letters, digits and
    // symbols, shows each key pressed magnified, and Enter takes the text.
    void anItemTextIsTypedOnTheKeyboard_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }

    void anItemTextIsTypedOnTheKeyboard()
    {
        QFETCH(bool, chinese);
        window->on_language(chinese ? 0 : 1);
        MkAbstractGraphicsItem *item = editor()->itemList().first();
        item->setSelected(true);
        child(window, "btnEditor")->click();
        MkWidgetItemPropertyEditor *panel = editor()->propertyEditor();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && panel->isActiveWindow(), MkTestWait::LongMs);
        QLineEdit *text = itemTextField(panel);
        QVERIFY(text && MkTouchKeyboard::isTextField(text));
        const QPoint place = panel->pos();

        touch(text);
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::window() && MkTouchKeyboard::window()->isVisible(),
                                 MkTestWait::LongMs);
        QVERIFY(!MkKeypadFilter::install(qApp)->keypad());
        const QString layout = chinese && MkTouchKeyboard::layouts().contains(QStringLiteral("zh_CN"))
                                   ? QStringLiteral("zh_CN")
                                   : QStringLiteral("en_GB");
        QTRY_COMPARE_WITH_TIMEOUT(MkTouchKeyboard::layout(), layout, MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(inSight(text), MkTestWait::LongMs);

        eraseByTouch(text);
        QCOMPARE(text->text(), QString());
        QVERIFY(shownWhileHeld(QStringLiteral("l")));
        QVERIFY(MkTouchKeys::type(QStringLiteral("ot 12/b")));
        QTRY_COMPARE_WITH_TIMEOUT(text->text(), QStringLiteral("lot 12/b"), MkTestWait::LongMs);
        saveScreen(QStringLiteral("touch-keyboard-item") + (chinese ? QStringLiteral("-zh") : QString()));
        QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<MkGraphicsTextItem *>(item)->text(), QStringLiteral("lot 12/b"),
                                  MkTestWait::LongMs);

        // Its hide key closes it; the window is back in its place.
        QVERIFY(MkTouchKeys::touch(MkTouchKeys::hideKey()));
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(panel->pos(), place, MkTestWait::LongMs);
        QCOMPARE(text->text(), QStringLiteral("lot 12/b"));
    }

    // A number opens the keypad and never the keyboard, also when the
    // keyboard was open for a text just before.
    void aNumberOpensTheKeypadAlone()
    {
        editor()->itemList().first()->setSelected(true);
        child(window, "btnEditor")->click();
        MkWidgetItemPropertyEditor *panel = editor()->propertyEditor();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible() && panel->isActiveWindow(), MkTestWait::LongMs);
        QLineEdit *text = itemTextField(panel);
        QLineEdit *number = nullptr;
        for (QLineEdit *field : panel->findChildren<QLineEdit *>()) {
            if (field->isVisible() && MkKeypadFilter::isNumericField(field))
                number = field;
        }
        QVERIFY(text && number);
        QVERIFY(!MkTouchKeyboard::isTextField(number));
        MkKeypadFilter *keypads = MkKeypadFilter::install(qApp);

        touch(number);
        QTRY_VERIFY_WITH_TIMEOUT(keypads->keypad(), MkTestWait::LongMs);
        QTest::qWait(300);
        QVERIFY(!QGuiApplication::inputMethod()->isVisible());

        touch(text);
        QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(!keypads->keypad(), MkTestWait::LongMs);
        touch(number);
        QTRY_VERIFY_WITH_TIMEOUT(keypads->keypad(), MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
        QTest::qWait(300);
        QVERIFY(!QGuiApplication::inputMethod()->isVisible());
        QVERIFY(keypads->keypad());
    }

    // The login dialog takes a password by touch (a damaged accounts file
    // leaves it the only way in): the dialog moves so that the field, the
    // refusal line and Confirm stay above the keyboard, no key is shown
    // magnified and no words are offered, and the keyboard's Enter confirms:
    // a wrong password is refused on the dialog, the right one logs in and
    // the login button names the account at once.
    void theLoginConfirmsByTheKeyboardsEnter()
    {
        QVERIFY(MkAccountsFile::change([](QSettings &accounts) {
            accounts.setValue(QStringLiteral("AccountGroup/mei"), QStringLiteral("mei"));
            accounts.setValue(QStringLiteral("mei/AccountName"), QStringLiteral("mei"));
            accounts.setValue(QStringLiteral("mei/Passwd"), MkPasswordDigest::digest(QStringLiteral("mei42")));
            accounts.setValue(QStringLiteral("mei/AccountType"), QStringLiteral("Administrator"));
        }));
        auto *loginButton = child(window, "btnLogin");
        const QString before = loginButton->text();
        QVERIFY(before != QStringLiteral("mei"));
        whileModal(loginButton, [&](QWidget *dialog) {
            QVERIFY(qobject_cast<MkWidgetLogin *>(dialog));
            child<QComboBox>(dialog, "UserComBox")->setCurrentText(QStringLiteral("mei"));
            auto *password = child<QLineEdit>(dialog, "PassWordEdit");
            auto *confirm = child(dialog, "ConfirmBtn");
            auto *refusal = child<QLabel>(dialog, "labelError");
            QVERIFY(MkTouchKeyboard::isSecret(password));
            const QPoint place = dialog->pos();
            touch(password);
            QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
            QTRY_VERIFY_WITH_TIMEOUT(inSight(password), MkTestWait::LongMs);
            QVERIFY2(inSight(confirm) && inSight(refusal), "Confirm is under the keyboard");
            QVERIFY(!shownWhileHeld(QStringLiteral("7")));
            QVERIFY(MkTouchKeys::type(QStringLiteral("3")));
            QTRY_COMPARE_WITH_TIMEOUT(password->text(), QStringLiteral("73"), MkTestWait::LongMs);
            QVERIFY(password->displayText() != password->text());
            auto *words = MkTouchKeys::window()->contentItem()->findChild<QQuickItem *>(
                QStringLiteral("wordCandidateView"));
            QVERIFY(words);
            QCOMPARE(words->property("count").toInt(), 0);

            QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
            QTRY_COMPARE_WITH_TIMEOUT(refusal->text(), QStringLiteral("Password Error"), MkTestWait::LongMs);
            QVERIFY(dialog->isVisible());
            QCOMPARE(MkWidgetLogin::currentLogin(), QStringLiteral("admini"));
            QCOMPARE(loginButton->text(), before);
            // Enter ends the typing, as in every line; a touch on the field
            // types again, with the refusal and Confirm in sight.
            touch(password);
            QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
            QTRY_VERIFY_WITH_TIMEOUT(inSight(password), MkTestWait::LongMs);
            QVERIFY(inSight(refusal) && inSight(confirm));
            saveScreen(QStringLiteral("touch-keyboard-login"));

            eraseByTouch(password);
            QVERIFY(MkTouchKeys::type(QStringLiteral("mei42")));
            QTRY_COMPARE_WITH_TIMEOUT(password->text(), QStringLiteral("mei42"), MkTestWait::LongMs);
            QVERIFY(refusal->text().isEmpty());
            QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), MkTestWait::LongMs);
            QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
            QCOMPARE(dialog->pos(), place);
        });
        QCOMPARE(loginButton->text(), QStringLiteral("mei"));
        QCOMPARE(MkWidgetLogin::currentLogin(), QStringLiteral("mei"));
        QVERIFY(MkWidgetLogin::isLoggedIn());
    }

    // The System page's service code by touch: the keyboard starts in lower
    // case in the prompt as in every field, the code typed is taken, and a
    // wrong one is refused on the page.
    void aServiceCodeIsTypedInLowerCase()
    {
        child(window, "btnSetings")->click();
        child(window, "btnAbout")->click();
        auto *battery = child<QCheckBox>(window, "rbBattery");
        auto *refusal = child<QLabel>(window, "labelTestMode");
        QVERIFY(battery->isHidden());
        const auto enter = [this](const QString &code) {
            whileModal(child(window, "btnTestMode"), [code](QWidget *dialog) {
                auto *field = dialog->findChild<QLineEdit *>();
                QVERIFY(qobject_cast<QInputDialog *>(dialog) && field);
                touch(field);
                QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
                QTRY_VERIFY_WITH_TIMEOUT(inSight(field), MkTestWait::LongMs);
                QVERIFY(MkTouchKeys::type(code));
                QTRY_COMPARE_WITH_TIMEOUT(field->text(), code, MkTestWait::LongMs);
                QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
                QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), MkTestWait::LongMs);
            });
        };
        enter(QStringLiteral("glimx"));
        QVERIFY(battery->isHidden());
        QVERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(), QStringLiteral("Wrong code: nothing was changed."));
        enter(QStringLiteral("glimb"));
        QVERIFY(!battery->isHidden());
        QVERIFY(!refusal->isVisible());
        child(window, "btnHome")->click();
    }

    // A stick pulled while its folder shows in the save dialog under a name
    // typed on the keyboard: the dialog says so above the keyboard, and the
    // keyboard's Enter saves nothing, in no folder.
    void aPulledDriveUnderATypedNameSavesNothing()
    {
        QTemporaryDir media(QDir::tempPath() + QStringLiteral("/m-XXXXXX"));
        const QString usb = QDir::cleanPath(media.path()) + QStringLiteral("/usb0");
        QVERIFY(QDir().mkpath(usb));
        const QString factoryFile = MkProgramFolder::filePath(QStringLiteral("Factory.ini"));
        QSettings(factoryFile, QSettings::IniFormat).setValue(QStringLiteral("FileManager/RemovableDrives"), media.path());
        auto forget = qScopeGuard([factoryFile] {
            QSettings(factoryFile, QSettings::IniFormat).remove(QStringLiteral("FileManager/RemovableDrives"));
        });
        const auto listing = [](const QString &mount) {
            return MkRecordingCommandRunner::exited(
                0, QStringLiteral(R"({"blockdevices": [{"name": "sdb", "mountpoint": "%1"}]})").arg(mount).toUtf8());
        };
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), listing(usb));
        const QStringList programFiles = QDir(folder.path()).entryList(QDir::Files);
        const QString markFolder = MkProgramFolder::filePath(QStringLiteral("markfile"));
        const QStringList markFiles = QDir(markFolder).entryList(QDir::Files);
        whileModal(child(editor(), "btnSaveFile"), [&](QWidget *dialog) {
            auto *drives = child<QListWidget>(dialog, "driveList");
            QTRY_COMPARE_WITH_TIMEOUT(drives->count(), 2, MkTestWait::LongMs);
            QTest::mouseClick(drives->viewport(), Qt::LeftButton, Qt::NoModifier,
                              drives->visualItemRect(drives->item(1)).center());
            QTRY_COMPARE_WITH_TIMEOUT(static_cast<MkWidgetFileManager *>(dialog)->shownFolder(), usb,
                                      MkTestWait::LongMs);
            auto *name = child<QLineEdit>(dialog, "editFileName");
            touch(name);
            QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
            QVERIFY(MkTouchKeys::type(QStringLiteral("job2")));
            QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("job2"), MkTestWait::LongMs);

            commands.answer(QStringLiteral("lsblk"), listing(QString()));
            QVERIFY(QDir(usb).removeRecursively());
            auto *notice = child<QLabel>(dialog, "labelNotice");
            QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), MkTestWait::LongMs);
            QVERIFY(MkTouchKeyboard::isOpen());
            QTRY_VERIFY_WITH_TIMEOUT(inSight(notice), MkTestWait::LongMs);
            QVERIFY(inSight(name));
            saveScreen(QStringLiteral("touch-keyboard-file-dialog-drive-pulled"));
            QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
            QTest::qWait(200);
            QVERIFY(dialog->isVisible());
            QVERIFY(notice->isVisible());
        });
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), MkTestWait::LongMs);
        QCOMPARE(editor()->currentFilePath(), QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), programFiles);
        QCOMPARE(QDir(markFolder).entryList(QDir::Files), markFiles);
    }

    // Save on an untitled document: the name typed on the keyboard over the
    // file dialog, and its Enter, save a new file of that name.
    void theFileDialogSavesUnderTheTypedName()
    {
        const QString saved = MkProgramFolder::filePath(QStringLiteral("markfile/job1.sld"));
        QVERIFY(!QFile::exists(saved));
        // The dialog lists the drives through the runner, not this machine's lsblk.
        MkRecordingCommandRunner commands;
        whileModal(child(editor(), "btnSaveFile"), [this](QWidget *dialog) {
            QVERIFY(qobject_cast<MkWidgetFileManager *>(dialog));
            auto *name = child<QLineEdit>(dialog, "editFileName");
            touch(name);
            QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
            QTRY_VERIFY_WITH_TIMEOUT(inSight(name), MkTestWait::LongMs);
            QVERIFY(MkTouchKeys::type(QStringLiteral("job1")));
            QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("job1"), MkTestWait::LongMs);
            saveScreen(QStringLiteral("touch-keyboard-file-dialog"));
            QVERIFY(MkTouchKeys::touch(MkTouchKeys::keyOfType("EnterKey")));
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), MkTestWait::LongMs);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), MkTestWait::LongMs);
        QVERIFY(QFileInfo(saved).size() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
    }

    // An account name on the users page, a field of the main window: the
    // main window moves up while the keyboard would cover the field and is
    // back in place, full screen, when the keyboard closes.
    void anAccountNameIsTypedOnTheUsersPage()
    {
        child(window, "btnSetings")->click();
        child(window, "btnPermission")->click();
        auto *name = child<QLineEdit>(window, "UserEdit");
        QLineEdit *lowest = name;
        for (QLineEdit *field : name->parentWidget()->findChildren<QLineEdit *>()) {
            if (field->isVisible() && MkTouchKeyboard::isTextField(field)
                && onScreen(field).bottom() > onScreen(lowest).bottom())
                lowest = field;
        }
        QVERIFY(name->isVisible() && window->isFullScreen());
        const QRect home = window->geometry();
        const QRect before = onScreen(lowest);

        touch(lowest);
        QTRY_VERIFY_WITH_TIMEOUT(MkTouchKeyboard::isOpen(), MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(inSight(lowest), MkTestWait::LongMs);
        QCOMPARE(window->pos().y() < home.y(), before.bottom() >= MkTouchKeyboard::area().top() - 4);
        saveScreen(QStringLiteral("touch-keyboard-users-page"));
        touch(name);
        QTRY_VERIFY_WITH_TIMEOUT(inSight(name), MkTestWait::LongMs);
        QVERIFY(MkTouchKeys::type(QStringLiteral("olga")));
        QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("olga"), MkTestWait::LongMs);
        QVERIFY(MkTouchKeys::touch(MkTouchKeys::hideKey()));
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::inputMethod()->isVisible(), MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), home, MkTestWait::LongMs);
        QVERIFY(window->isFullScreen());
        child(window, "btnHome")->click();
    }
};

int main(int argc, char *argv[])
{
    // As the program's main does.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    MkTouchKeyboard::chooseInputMethod();
    QApplication app(argc, argv);
    tst_MkTouchKeyboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MkTouchKeyboard.moc"
