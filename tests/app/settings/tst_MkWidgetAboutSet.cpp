/*
 * Exercises the System settings page through a bench that starts the settings store and records
 * saves; init builds a fresh page for each test and cleanup deletes it. Tests drive the page
 * through Load, save and its buttons. They then check the live system record held by the settings
 * manager, the bench's saved flag and save count, emitted signals, and what a recording command
 * runner and a modal driver caught. Prompts and message boxes are answered by handlers installed
 * on an MkModalDriver before the click that opens them, so each click returns with its dialog
 * already dealt with. Screenshots are saved at the states worth seeing.
 */
#include "MkClock.h"
#include "MkFileDialogs.h"
#include "MkFindChild.h"
#include "MkMarkingTranslator.h"
#include "MkModalDriver.h"
#include "MkPanelScreen.h"
#include "MkRecordingCommandRunner.h"
#include "MkScreenshot.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetFileManager.h"
#include "MkWidgetNetworkSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Stands for the browser: records each address it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Every address handed to open, in call order; an empty list shows that no browser was asked
    // for anything.
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler calls this slot by its name, "open", with the requested
    // QUrl.
    void open(const QUrl &url) { urls << url; }
};

// The System page: the system record's language, ask-to-save and battery
// flags, and the panel services behind its buttons.
class tst_MkWidgetAboutSet : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test function by init and freed by cleanup, which deletes the page before
    // the bench, in reverse of init's order.
    MkSettingsPageBench *bench = nullptr;
    MkWidgetAboutSet *page = nullptr;

    // Looks up a child of the page by object name through mkFindChild; the tests use the returned
    // pointer without a null check.
    template <typename T>
    T *child(const char *name) const { return mkFindChild<T>(page, name); }
    // The live record, not a copy, so reads made after a page action see whatever the page wrote
    // into it, whether or not it has been saved.
    static MkSystemParam *system() { return MkSettingsManager::getInstance()->getSystemParam(); }
    // Copies the record, changes only the language and stores the copy back through the manager,
    // leaving the other system fields as they were.
    static void setLanguage(const QString &language)
    {
        MkSystemParam param = *system();
        param.setLanguage(language);
        MkSettingsManager::getInstance()->setSystemParam(param);
    }

    // Answers the service prompt with code.
    void enterCode(const QString &code)
    {
        // The driver lives only for this call, so its dialog handler applies to the one click
        // below.
        MkModalDriver driver;
        QStringList seen;
        // Any dialog that is not a QInputDialog is skipped; for the prompt the handler records
        // title and label, requires masked input, types the code and accepts.
        driver.onDialog([&](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return;
            seen.append(input->windowTitle() + QStringLiteral(": ") + input->labelText());
            QCOMPARE(input->textEchoMode(), QLineEdit::Password);
            input->setTextValue(code);
            input->accept();
        });
        child<QPushButton>("btnTestMode")->click();
        // Exactly one prompt with this title and label must appear per click; none, or a second
        // one, fails the test.
        QCOMPARE(seen, QStringList{QStringLiteral("please enter password: password:")});
    }

private slots:
    void init()
    {
        bench = new MkSettingsPageBench;
        // The bench must start before the page is built; the MkSlotNameGuard is in scope only
        // while the page is constructed.
        QVERIFY(bench->start());
        MkSlotNameGuard slotNames;
        page = new MkWidgetAboutSet;
    }

    void cleanup()
    {
        delete page;
        page = nullptr;
        delete bench;
        bench = nullptr;
        // Installing empty choosers keeps the import-font chooser set by
        // importFontOpensTheFileManager from reaching later tests.
        MkFileDialogs::install({});
    }

    // Load emits sigLanguage only when the stored language differs from what the combo shows;
    // entry 0 is 中文, so loading 中文 is silent and loading English emits once.
    void loadTellsTheLanguageOnlyWhenItChanges()
    {
        QSignalSpy languages(page, &MkWidgetAboutSet::sigLanguage);
        setLanguage(QStringLiteral("中文"));
        page->Load();
        QCOMPARE(languages.count(), 0);
        setLanguage(QStringLiteral("English"));
        page->Load();
        QCOMPARE(languages.count(), 1);
        // The signal carries the combo index: 1 for English.
        QCOMPARE(languages.takeFirst().first().toInt(), 1);
        QCOMPARE(child<QComboBox>("LanguageCombox")->currentText(), QStringLiteral("English"));
        // Loading alone must not count as a save.
        QVERIFY(!bench->saved());

        // The operator's choice is stored at once, written with the next save.
        child<QComboBox>("LanguageCombox")->setCurrentIndex(0);
        // Picking entry 0 emits index 0 at once and writes 中文 into the live record, while nothing
        // is saved until save is called.
        QCOMPARE(languages.count(), 1);
        QCOMPARE(languages.takeFirst().first().toInt(), 0);
        QCOMPARE(system()->getLanguage(), QStringLiteral("中文"));
        QVERIFY(!bench->saved());
        page->show();
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-system")));
    }

    // A save before the first Load writes nothing. After Load, toggling the checkbox makes the
    // next save write exactly once and flip the flag, and a further save with no change writes
    // nothing.
    void leavingSavesTheAskToSaveFlagOnce()
    {
        page->save();
        QVERIFY2(!bench->saved(), "no save before the first Load");
        page->Load();
        const bool before = system()->isAskSaveOnClose();
        child<QCheckBox>("checkBox")->click();
        page->save();
        QVERIFY(bench->saved());
        QCOMPARE(bench->saveCount(), 1);
        QCOMPARE(system()->isAskSaveOnClose(), !before);
        // markSaved must succeed and clears the bench's saved state, so the check below sees only
        // saves made after it.
        QVERIFY(bench->markSaved());
        page->save();
        QVERIFY(!bench->saved());
    }

    // The battery option appears and goes with the service codes; a click
    // tells the window and saves at once.
    void serviceCodesAndTheBattery()
    {
        page->Load();
        page->show();
        auto *battery = child<QCheckBox>("rbBattery");
        auto *refusal = child<QLabel>("labelTestMode");
        QVERIFY(battery->isHidden());
        QVERIFY(refusal->isHidden());
        // Upper case is refused: the comparison is case-sensitive, the battery option stays hidden
        // and the refusal label appears.
        enterCode(QStringLiteral("GLIMB"));
        QVERIFY(battery->isHidden());
        QVERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(), QStringLiteral("Wrong code: nothing was changed."));
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-system-wrong-code")));
        // The lower-case code shows the battery option and hides the refusal again.
        enterCode(QStringLiteral("glimb"));
        QVERIFY(!battery->isHidden());
        QVERIFY(refusal->isHidden());
        // The spy is attached only now, so it counts just the click below.
        QSignalSpy shown(page, &MkWidgetAboutSet::sigBatteryVisible);
        battery->click();
        QCOMPARE(shown.count(), 1);
        QVERIFY(shown.first().first().toBool());
        // The click writes BatteryVisible into the live record and the bench sees a save without
        // page->save being called.
        QVERIFY(system()->BatteryVisible);
        QVERIFY(bench->saved());
        // "brune" hides the option again but leaves it checked, so hiding it does not clear the
        // flag.
        enterCode(QStringLiteral("brune"));
        QVERIFY(battery->isHidden());
        QVERIFY(battery->isChecked());
    }

    // With Service/ShowBatteryCode set in Factory.ini to "s1te", the built-in "glimb" no longer
    // shows the option and only the site code does.
    void aSiteCodeReplacesTheFactoryOne()
    {
        {
            // The QSettings object lives in its own block, so it is destroyed, and its value
            // written to the file, before Load reads it.
            QSettings factory(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
            factory.setValue(QStringLiteral("Service/ShowBatteryCode"), QStringLiteral("s1te"));
        }
        page->Load();
        auto *battery = child<QCheckBox>("rbBattery");
        enterCode(QStringLiteral("glimb"));
        QVERIFY(battery->isHidden());
        enterCode(QStringLiteral("s1te"));
        QVERIFY(!battery->isHidden());
    }

    // A code a site left empty is switched off: an empty answer matches nothing.
    void anEmptySiteCodeNeverMatches()
    {
        {
            QSettings factory(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
            factory.setValue(QStringLiteral("Service/ShowBatteryCode"), QString());
        }
        page->Load();
        auto *battery = child<QCheckBox>("rbBattery");
        // An empty answer does not show the option, and neither does the built-in code once the
        // site value is empty.
        enterCode(QString());
        QVERIFY(battery->isHidden());
        enterCode(QStringLiteral("glimb"));
        QVERIFY(battery->isHidden());
    }

    // Each row gives the exit status hwclock returns and the expected box; an empty box means a
    // failure box is expected, checked by its prefix only.
    void settingTheClock_data()
    {
        QTest::addColumn<int>("hwclockExit");
        QTest::addColumn<QString>("box");
        QTest::newRow("every command works") << 0 << "modify time: modify success";
        QTest::newRow("hwclock fails") << 1 << "";
    }

    void settingTheClock()
    {
        QFETCH(int, hwclockExit);
        QFETCH(QString, box);
        MkRecordingCommandRunner commands;
        // Only hwclock is given an exit status here.
        commands.answer(QStringLiteral("hwclock"), MkRecordingCommandRunner::exited(hwclockExit));
        page->Load();
        // 5 March 2024, 14:07:09 reaches the commands below as "03/05/2024" (month first) and
        // "14:07:09".
        child<QDateTimeEdit>("dateTimeEdit")->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        MkModalDriver driver;
        child<QPushButton>("btnModify")->click();
        // Order is fixed: date, then time, then hwclock -w; when hwclock fails, both date commands
        // have already run.
        QCOMPARE(commands.argv(), (QList<QStringList>{{"date", "-s", "03/05/2024"},
                                                      {"date", "-s", "14:07:09"},
                                                      {"hwclock", "-w"}}));
        QCOMPARE(driver.boxes().size(), 1);
        // On failure only the prefix is compared, and the full text is printed if it does not
        // match.
        if (box.isEmpty())
            QVERIFY2(driver.boxes().first().startsWith(QStringLiteral("modify time: modify failure")),
                     qPrintable(driver.boxes().first()));
        else
            QCOMPARE(driver.boxes().first(), box);
    }

    // The clock fields show the time now whenever the page is shown and
    // follow it until the operator sets the date or the time; the clock
    // button sets only what the operator set, the rest as the clock has it.
    void theClockFieldsFollowTheClockUntilSet()
    {
        MkRecordingCommandRunner commands;
        page->Load();
        auto *fields = child<QDateTimeEdit>("dateTimeEdit");
        // MkClock::setNow fixes the time the page reads, so the fields can be compared exactly.
        MkClock::setNow(QDateTime(QDate(2026, 5, 4), QTime(9, 0, 0)));
        page->show();
        QCOMPARE(fields->dateTime(), QDateTime(QDate(2026, 5, 4), QTime(9, 0, 0)));
        MkClock::setNow(QDateTime(QDate(2026, 5, 4), QTime(9, 45, 30)));
        // The page refreshes the fields by itself; QTRY polls until they match or
        // MkMarkTestBench::WaitMs runs out.
        QTRY_COMPARE_WITH_TIMEOUT(fields->dateTime(), QDateTime(QDate(2026, 5, 4), QTime(9, 45, 30)),
                                  MkMarkTestBench::WaitMs);

        MkModalDriver driver;
        // Before the operator edits anything, the click refuses with a box and runs no command.
        child<QPushButton>("btnModify")->click();
        QCOMPARE(commands.argv(), QList<QStringList>());
        QCOMPARE(driver.boxes(),
                 QStringList{"modify time: The clock was not changed: set the date or the time first."});

        // Only the time is set, so the date keeps following the clock; the next click sends the
        // followed date 05/05/2026 with the set time 14:07:00.
        fields->setTime(QTime(14, 7, 0));
        MkClock::setNow(QDateTime(QDate(2026, 5, 5), QTime(0, 0, 20)));
        QTRY_COMPARE_WITH_TIMEOUT(fields->date(), QDate(2026, 5, 5), MkMarkTestBench::WaitMs);
        QCOMPARE(fields->time(), QTime(14, 7, 0));
        child<QPushButton>("btnModify")->click();
        QCOMPARE(commands.argv(), (QList<QStringList>{{"date", "-s", "05/05/2026"},
                                                      {"date", "-s", "14:07:00"},
                                                      {"hwclock", "-w"}}));
        // The driver also holds the earlier refusal, so the latest box is the last one.
        QCOMPARE(driver.boxes().last(), QStringLiteral("modify time: modify success"));

        // Set, the fields follow the clock again.
        MkClock::setNow(QDateTime(QDate(2026, 5, 5), QTime(14, 7, 3)));
        QTRY_COMPARE_WITH_TIMEOUT(fields->dateTime(), QDateTime(QDate(2026, 5, 5), QTime(14, 7, 3)),
                                  MkMarkTestBench::WaitMs);
        QVERIFY(MkScreenshot::save(page, QStringLiteral("settings-system-clock")));
        MkClock::setNow(QDateTime());
    }

    // The language chosen is stored when the page is left; a stored text
    // that names no entry (none chosen yet) shows Chinese, as the window
    // does, and is kept.
    void theLanguageIsStoredWhenThePageIsLeft()
    {
        // The combo is put on English and the stored text emptied before Load; Load shows 中文
        // without emitting, and save leaves the empty text alone, writing nothing.
        auto *language = child<QComboBox>("LanguageCombox");
        language->setCurrentIndex(1);
        setLanguage(QString());
        QSignalSpy languages(page, &MkWidgetAboutSet::sigLanguage);
        page->Load();
        QCOMPARE(language->currentText(), QStringLiteral("中文"));
        QCOMPARE(languages.count(), 0);
        page->save();
        QVERIFY(!bench->saved());

        language->setCurrentIndex(1);
        page->save();
        QVERIFY(bench->saved());
        // readBack must succeed before the language is checked.
        QVERIFY(bench->readBack());
        QCOMPARE(system()->getLanguage(), QStringLiteral("English"));
        QVERIFY(bench->markSaved());
        page->save();
        QVERIFY(!bench->saved());
    }

    void importFontOpensTheFileManager()
    {
        MkFileDialogs::Choosers choosers;
        // Routing the import-font chooser to the file manager makes the button open that dialog;
        // the handler below reads its title label and rejects it so the click returns.
        choosers.importFont = &MkWidgetFileManager::getImportFontFileName;
        MkFileDialogs::install(choosers);
        // The dialog lists the drives through the runner, not this machine's lsblk.
        MkRecordingCommandRunner commands;
        MkModalDriver driver;
        QString title;
        driver.onDialog([&](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("labelTitle")))
                title = label->text();
            static_cast<QDialog *>(dialog)->reject();
        });
        child<QPushButton>("btnImportFont")->click();
        QCOMPARE(title, QStringLiteral("import font"));
    }

    // Each press opens a new application-modal, frameless dialog that goes
    // away when closed.
    void theNetworkDialog()
    {
        // As the program shows its windows: centred on the screen (at 100, 90 on 800 x 480).
        MkPanelScreen::keepWindowsOnScreen(*qApp);
        // The click returns while the dialog is still open, so it is reached as the active modal
        // widget.
        child<QPushButton>("btnNetWorkMode")->click();
        auto *dialog = qobject_cast<MkWidgetNetworkSet *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        // The expected frame is 600 x 300 with the same centre as the dialog's screen.
        QRect centred(QPoint(), QSize(600, 300));
        centred.moveCenter(MkPanelScreen::screenOf(dialog).center());
        QCOMPARE(dialog->geometry(), centred);
        // The QPointer turns null only when the dialog is deleted, which shows that closing it
        // deletes it rather than hiding it.
        QPointer<MkWidgetNetworkSet> watched(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), MkMarkTestBench::WaitMs);
    }

    // The supplier's web address is text: a tap on it opens no browser and
    // runs no command.
    void theWebAddressStartsNothing()
    {
        UrlRecorder opened;
        for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https")})
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
        // Both handlers are removed when the test ends, including when a failed check returns
        // early.
        auto handlers = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        });
        MkRecordingCommandRunner commands;
        page->Load();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        auto *address = child<QLabel>("label_10");
        QCOMPARE(address->text(), QStringLiteral("example.com"));
        const int wide = address->fontMetrics().horizontalAdvance(address->text());
        // Clicks every 8 pixels from x = 2 up to the narrower of the text and the label, at half
        // the label's height.
        for (int x = 2; x < qMin(wide, address->width()); x += 8)
            QTest::mouseClick(address, Qt::LeftButton, Qt::NoModifier, QPoint(x, address->height() / 2));
        // Lets any queued open request arrive before the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(opened.urls, QList<QUrl>());
        QCOMPARE(commands.argv(), QList<QStringList>());
        // No label on the page opens links by itself; a failure names the label.
        for (QLabel *label : page->findChildren<QLabel *>())
            QVERIFY2(!label->openExternalLinks(), qPrintable(label->objectName()));
    }

    void textsFollowTheLanguage()
    {
        // Without a translator the build-time label shows "1"; with the marking translator
        // installed, texts appear in angle brackets, the 中文 entry is left as it is, and the label
        // shows the executable's modification time.
        QCOMPARE(child<QLabel>("label_build_time")->text(), QStringLiteral("1"));
        MkMarkingTranslator marker("MkWidgetAboutSet");
        QCOMPARE(child<QPushButton>("btnNetWorkMode")->text(), QStringLiteral("<NetWork Mode>"));
        QCOMPARE(child<QComboBox>("LanguageCombox")->itemText(0), QStringLiteral("中文"));
        const QString built = QFileInfo(QCoreApplication::applicationFilePath())
                                  .lastModified()
                                  .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QCOMPARE(child<QLabel>("label_build_time")->text(), built);
    }
};

QTEST_MAIN(tst_MkWidgetAboutSet)
#include "tst_MkWidgetAboutSet.moc"
