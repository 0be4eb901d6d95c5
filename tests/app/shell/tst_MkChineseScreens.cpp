#include "MkClock.h"
#include "MkDateSource.h"
#include "MkDocumentFile.h"
#include "MkEnglishText.h"
#include "MkLayoutCheck.h"
#include "MkLineSource.h"
#include "MkModalDriver.h"
#include "MkObjectTreeWidget.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"
#include "MkScreenshot.h"
#include "MkSerialNumberSource.h"
#include "MkSettingsPageBench.h"
#include "MkSlotNameGuard.h"
#include "MkTcpSource.h"
#include "MkUdpSource.h"
#include "MkVariantText.h"
#include "MkWgtVtDate.h"
#include "MkWidgetLensRatioCalculate.h"
#include "MkWidgetLensSet.h"
#include "MkWidgetVariantText.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>

// Chinese screens of the program, their widgets checked by object name:
// where the program wrote the text (titles, list rows, source kinds, month
// names, shape names, reasons), none reads as English.
class tst_MkChineseScreens : public QObject
{
    Q_OBJECT

private:
    // What a widget shows, row by row for a list.
    static QStringList shown(QWidget *widget)
    {
        QStringList texts;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            const QAbstractItemModel *model = view->model();
            for (int row = 0; model && row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegate(index));
                    texts << (delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString());
                }
            }
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            texts << label->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            texts << button->text();
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            texts << edit->text();
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            texts << group->title();
        }
        return texts;
    }

    // "name: text" for every English text of the named widgets (a missing
    // widget counts too).
    static QStringList english(QWidget *window, const QStringList &names)
    {
        QStringList found;
        for (const QString &name : names) {
            QWidget *widget = window->objectName() == name ? window : window->findChild<QWidget *>(name);
            if (!widget) {
                found << name + QStringLiteral(": missing");
                continue;
            }
            for (const QString &text : shown(widget)) {
                if (mkReadsAsEnglish(text))
                    found << name + QStringLiteral(": ") + text;
            }
        }
        return found;
    }

    // Shown in Chinese, as the main window installs it, and shot.
    static void inChinese(QWidget *window, const QString &shot)
    {
        MkLayoutCheck::setChinese(true);
        window->show();
        MkLayoutCheck::settle(window);
        MkScreenshot::save(window, shot + QStringLiteral("-zh"));
    }

private slots:
    void cleanup()
    {
        MkLayoutCheck::setChinese(false);
    }

    // The list rows name each source's kind in the interface's language,
    // the source buttons too; the rows follow a language change.
    void variableTextList()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        MkVariantText text;
        text.addSource(new MkSerialNumberSource);
        text.addSource(new MkLineSource);
        text.addSource(new MkTcpSource);
        text.addSource(new MkUdpSource);
        text.addSource(new MkDateSource);
        text.updateSrcList();
        MkSlotNameGuard slotNames;
        MkWidgetVariantText dialog;
        dialog.setObjectName(QStringLiteral("wvt"));
        dialog.setVariantText(&text);
        dialog.resize(800, 480);
        inChinese(&dialog, QStringLiteral("chinese-variable-text"));
        const QStringList names = {QStringLiteral("btnTcp"), QStringLiteral("btnUdp"),
                                   QStringLiteral("btnSerialNumber"), QStringLiteral("btnNewLine")};
        QStringList found = english(&dialog, names);
        // A row is the kind, a colon and the source's rule (its data: an address, a date).
        const QStringList chinese = shown(dialog.findChild<QWidget *>(QStringLiteral("listView")));
        QCOMPARE(chinese.size(), 5);
        for (const QString &row : chinese) {
            if (mkReadsAsEnglish(row.section(QLatin1Char(':'), 0, 0)))
                found << QStringLiteral("listView: ") + row;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(chinese.value(0), QString::fromUtf8(u8"序列号:1"));

        MkLayoutCheck::setChinese(false);
        const QStringList rows = shown(dialog.findChild<QWidget *>(QStringLiteral("listView")));
        QCOMPARE(rows.mid(0, 2), QStringList({QStringLiteral("SerialNumber:1"), QStringLiteral("Line:\\n")}));
        MkProgramFolder::setPath(QString());
    }

    // The ratio calculator's title names the axis in the interface's language.
    void ratioCalculatorTitle()
    {
        MkSettingsPageBench bench;
        QVERIFY(bench.start());
        MkSlotNameGuard slotNames;
        MkWidgetLensSet lens;
        lens.Load();
        MkLayoutCheck::setChinese(true);
        QStringList found;
        QString title;
        MkModalDriver driver;
        driver.onDialog([&found, &title](QWidget *dialog) {
            if (!qobject_cast<MkWidgetLensRatioCalculate *>(dialog))
                return;
            MkScreenshot::save(dialog, QStringLiteral("chinese-ratio-calculator-zh"));
            title = dialog->findChild<QLabel *>(QStringLiteral("TitleLab"))->text();
            found = english(dialog, {QStringLiteral("TitleLab"), QStringLiteral("label"), QStringLiteral("label_2"),
                                     QStringLiteral("ConfirmBtn"), QStringLiteral("CalcelBtn")});
            dialog->findChild<QAbstractButton *>(QStringLiteral("CalcelBtn"))->click();
        });
        lens.findChild<QAbstractButton *>(QStringLiteral("XCalculate_1Btn"))->click();
        QVERIFY(!title.isEmpty());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // What a template marks is what its date file says, whatever the
    // interface's language: a file made under the Chinese interface holds
    // the factory's English month names, and one already holding Chinese
    // names keeps them. The page translates its labels and rows, not names.
    void dateMonthNames()
    {
        QTemporaryDir folder;
        MkProgramFolder::setPath(folder.path());
        MkClock::setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        const auto restore = qScopeGuard([] {
            MkClock::setNow(QDateTime());
            MkProgramFolder::setPath(QString());
        });
        const auto marked = [] {
            MkDateSource date;
            date.setVecDateTemplate({MkDateSource::DateTemplate{{3}, {QString()}}});
            date.setIndex(0);
            return date.update();
        };
        MkLayoutCheck::setChinese(true);
        {
            MkDateSource date;
            QCOMPARE(date.GetENMonth(3), QStringLiteral("March"));
            MkSlotNameGuard slotNames;
            MkWgtVtDate page;
            page.setSource(&date);
            page.resize(680, 480);
            inChinese(&page, QStringLiteral("chinese-date-page"));
            QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("MarEdit"))->text(), QStringLiteral("March"));
            QStringList names = {QStringLiteral("listWidget")};
            for (int label = 8; label <= 19; ++label)
                names << QStringLiteral("label_%1").arg(label);
            const QStringList found = english(&page, names);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        }
        QFile file(folder.filePath(QStringLiteral("date")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray march;
        QDataStream stream(&march, QIODevice::WriteOnly);
        stream << QStringLiteral("March");
        QVERIFY(file.readAll().contains(march));
        QCOMPARE(marked(), QStringLiteral("March"));
        MkLayoutCheck::setChinese(false);
        QCOMPARE(marked(), QStringLiteral("March"));

        // A file written with Chinese month names marks them in both languages.
        {
            MkDateSource date;
            date.getQmapField().insert(QStringLiteral("MarEN"), QString::fromUtf8(u8"三月"));
            QVERIFY(date.saveFieldAndTemplate());
        }
        QCOMPARE(marked(), QString::fromUtf8(u8"三月"));
        MkLayoutCheck::setChinese(true);
        QCOMPARE(marked(), QString::fromUtf8(u8"三月"));
    }

    // The object list names each shape in the interface's language, whole.
    void objectListShapes()
    {
        QStandardItemModel model;
        int id = 0;
        for (const char *name : {"Rect", "Line", "Ellipse", "Polygon", "Text", "QRCode", "BarCode", "Pixmap", "TDOT",
                                 "VecGraph"}) {
            model.appendRow({new QStandardItem(QString::number(id++)), new QStandardItem(QStringLiteral("ABC")),
                             new QStandardItem(QLatin1String(name))});
        }
        MkObjectTreeWidget tree;
        tree.setObjectName(QStringLiteral("treeView"));
        tree.setModel(&model);
        tree.resize(260, 400);
        inChinese(&tree, QStringLiteral("chinese-object-list"));
        const QStringList found = english(&tree, {QStringLiteral("treeView")});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QCOMPARE(shown(&tree).value(2), QString::fromUtf8(u8"矩形"));

        // No name is cut, in either language.
        for (bool chinese : {true, false}) {
            MkLayoutCheck::setChinese(chinese);
            MkLayoutCheck::settle(&tree);
            const QFontMetrics metrics(tree.font());
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString name = shown(&tree).value(row * 3 + 2);
                QVERIFY2(tree.visualRect(model.index(row, 2)).width() >= metrics.horizontalAdvance(name),
                         qPrintable(name));
            }
        }
    }

    // A file that cannot be written says why in the interface's language,
    // the system's part too.
    void saveFailureReason()
    {
        QTemporaryDir folder;
        MkLayoutCheck::setChinese(true);
        QString error;
        QVERIFY(!MkSafeFile::write(folder.filePath(QStringLiteral("gone/job.sld")), "job", &error));
        QVERIFY2(!mkReadsAsEnglish(error) && !error.contains(QLatin1String("No such")), qPrintable(error));
        QVERIFY(!MkDocumentFile::read(folder.path(), nullptr, &error));
        QVERIFY2(!mkReadsAsEnglish(error), qPrintable(error));
        MkLayoutCheck::setChinese(false);
        QVERIFY(!MkSafeFile::write(folder.filePath(QStringLiteral("gone/job.sld")), "job", &error));
        QVERIFY2(error.contains(QLatin1String("No such file or directory")), qPrintable(error));
    }
};

QTEST_MAIN(tst_MkChineseScreens)
#include "tst_MkChineseScreens.moc"
