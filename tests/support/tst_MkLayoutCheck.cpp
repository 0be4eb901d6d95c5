/*
 * Tests the layout check and the panel screen helpers. Each test builds widgets and runs
 * MkLayoutCheck::problems or an MkPanelScreen call, then compares the outcome with exact geometry
 * or with text expected in the first reported problem. The data-driven tests pair one fault setup
 * with the wording it must produce, and one panel size with its style sheet resource. initTestCase
 * installs the interface font first, so every later test measures text in that font.
 */
#include "MkInterfaceFont.h"
#include "MkLayoutCheck.h"
#include "MkPanelScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

// The layout check finds what an operator could not read or reach, and the
// panel's rules for windows and fonts hold.
class tst_MkLayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MkInterfaceFont::install(); }

    void oneFontForLatinAndChinese()
    {
        const QString family = MkInterfaceFont::family();
        // The chosen family must be installed and made the application font, and font matching
        // must give it for every named family.
        QVERIFY(QFontDatabase().families().contains(family));
        QCOMPARE(QApplication::font().family(), family);
        for (const QString &named : MkInterfaceFont::namedFamilies())
            QVERIFY2(QFontInfo(QFont(named)).family() == family, qPrintable(named));
        const QFontMetrics metrics{ QFont(family) };
        // inFont checks only this font's own glyphs, so the Latin letter, the digit and the
        // Chinese characters must all be in it rather than in a fallback.
        for (QChar c : QStringLiteral("A9中文打标"))
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    }

    void aFittingDialogPasses()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Mark total")));
        layout->addWidget(new QLineEdit(QStringLiteral("12.500")));
        layout->addWidget(new QPushButton(QStringLiteral("&Marking")));
        auto *combo = new QComboBox;
        combo->addItems({ QStringLiteral("Han Xin Code"), QStringLiteral("QR") });
        layout->addWidget(combo);
        // A non-empty name is given here. The test then expects files at MkScreenshot::path for
        // that name, with the 800x480 and 800x480-zh suffixes.
        const QStringList problems = MkLayoutCheck::problems(&dialog, MkLayoutCheck::Dialog, "layout-check");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY(QFile::exists(MkScreenshot::path("layout-check-800x480")));
        QVERIFY(QFile::exists(MkScreenshot::path("layout-check-800x480-zh")));
    }

    void findsWhatCannotBeSeen_data()
    {
        // Each row names a fault for findsWhatCannotBeSeen to build, and text that the first
        // reported problem must contain.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("found");
        QTest::newRow("cut label") << "label" << "\"September\" needs";
        QTest::newRow("cut button") << "button" << "\"Geometric\" needs";
        QTest::newRow("cut field value") << "field" << "\"-1234.567\" needs";
        QTest::newRow("cut list row") << "list" << "\"Ellipse with a long name\" needs";
        QTest::newRow("cut combo text") << "combo" << "\"HanXinCode\" needs";
        QTest::newRow("overlapping siblings") << "overlap" << "overlap by";
        QTest::newRow("sticking out") << "outside" << "sticks out of";
        // The sizes in the expected text come from the setups: setMinimumSize(900, 500), and a 40
        // x 24 button measured against the 32 px touch limit.
        QTest::newRow("larger than the panel") << "minimum" << "needs at least 900 x 500";
        QTest::newRow("button too small to touch") << "small button" << "(QPushButton) is 40 x 24, under 32 px to touch";
        QTest::newRow("check box too small to touch") << "small check box" << "(QCheckBox) is";
        QTest::newRow("spin-box arrows too small") << "small spin box" << "(QSpinBox) up arrow is";
        QTest::newRow("combo rows too small") << "small combo rows" << "(QComboBox) list row is";
        QTest::newRow("list rows too small") << "small rows" << "(QListWidget) row \"Line\" is";
        // The 12 is the scroll bar's 12 px width, set by its style sheet and its geometry.
        QTest::newRow("thin scroll bar") << "thin scroll bar" << "(QScrollBar) is 12 x";
        QTest::newRow("low tabs") << "low tabs" << "(QTabBar) tab \"Pen 1\" is";
        QTest::newRow("left in a corner") << "corner" << "is not centred on the screen";
    }

    void findsWhatCannotBeSeen()
    {
        QFETCH(QString, fault);
        QFETCH(QString, found);
        QDialog dialog;
        // The 300 x 200 dialog sets the numbers. A widget at x 280 that is 50 wide ends at 330,
        // outside the dialog. Boxes spanning 10 to 60 and 40 to 90 overlap by 20 x 20. A label 20
        // px wide cannot hold "September".
        dialog.resize(300, 200);
        if (fault == "label") {
            (new QLabel(QStringLiteral("September"), &dialog))->setGeometry(10, 10, 20, 30);
        } else if (fault == "button") {
            (new QPushButton(QStringLiteral("Geometric"), &dialog))->setGeometry(10, 10, 40, 40);
        } else if (fault == "field") {
            (new QLineEdit(QStringLiteral("-1234.567"), &dialog))->setGeometry(10, 10, 40, 30);
        } else if (fault == "list") {
            auto *list = new QListWidget(&dialog);
            list->addItem(QStringLiteral("Ellipse with a long name"));
            list->setGeometry(10, 10, 60, 100);
            // With its scroll bar off, the 60 px wide list leaves the long row cut.
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        } else if (fault == "combo") {
            auto *combo = new QComboBox(&dialog);
            combo->addItem(QStringLiteral("HanXinCode"));
            combo->setGeometry(10, 10, 60, 30);
        } else if (fault == "overlap") {
            (new QWidget(&dialog))->setGeometry(10, 10, 50, 50);
            (new QWidget(&dialog))->setGeometry(40, 40, 50, 50);
        } else if (fault == "outside") {
            (new QWidget(&dialog))->setGeometry(280, 10, 50, 50);
        } else if (fault == "minimum") {
            dialog.setMinimumSize(900, 500);
        } else if (fault == "small button") {
            (new QPushButton(QStringLiteral("Go"), &dialog))->setGeometry(10, 10, 40, 24);
        } else if (fault == "small check box") {
            auto *check = new QCheckBox(QStringLiteral("Enable Border"), &dialog);
            // Each small-target row shrinks one part with a style sheet, here the indicator to 14
            // px; the spin box, combo rows, list rows, scroll bar and tabs below do the same.
            check->setStyleSheet(QStringLiteral("QCheckBox::indicator{width: 14px; height: 14px; margin: 0px;}"));
            check->setGeometry(10, 10, 200, 40);
        } else if (fault == "small spin box") {
            auto *spin = new QSpinBox(&dialog);
            spin->setStyleSheet(QStringLiteral("QSpinBox{min-height: 0px; max-height: 20px;}"));
            spin->setGeometry(10, 10, 120, 20);
        } else if (fault == "small combo rows") {
            auto *combo = new QComboBox(&dialog);
            combo->addItem(QStringLiteral("Line"));
            combo->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item{min-height: 0px; height: 20px;}"));
            combo->setGeometry(10, 10, 120, 40);
        } else if (fault == "small rows") {
            auto *list = new QListWidget(&dialog);
            list->addItem(QStringLiteral("Line"));
            list->setStyleSheet(QStringLiteral("QListWidget::item{min-height: 0px; height: 17px;}"));
            list->setGeometry(10, 10, 200, 100);
        } else if (fault == "thin scroll bar") {
            auto *bar = new QScrollBar(Qt::Vertical, &dialog);
            bar->setStyleSheet(QStringLiteral("QScrollBar:vertical{width: 12px;}"));
            bar->setGeometry(10, 10, 12, 150);
        } else if (fault == "low tabs") {
            auto *tabs = new QTabWidget(&dialog);
            tabs->setStyleSheet(QStringLiteral("QTabBar::tab{min-height: 0px; height: 26px;}"));
            tabs->addTab(new QWidget, QStringLiteral("Pen 1"));
            tabs->setGeometry(10, 10, 200, 150);
        }
        // A window its program leaves in the top-left corner of a larger panel.
        const MkLayoutCheck::Step corner = [&dialog] { dialog.move(0, 0); };
        // Only the corner fault passes a Step, which moves the dialog to 0, 0. Every other row
        // passes a default-constructed Step and builds its fault in the widgets instead.
        const QStringList problems = MkLayoutCheck::problems(&dialog, MkLayoutCheck::Dialog, QString(),
                                                             fault == "corner" ? corner : MkLayoutCheck::Step());
        QVERIFY(!problems.isEmpty());
        // Only the first problem is matched, so each setup must make its fault the one reported
        // first; all problems go into the failure message.
        QVERIFY2(problems.first().contains(found), qPrintable(problems.join('\n')));
    }

    void aWindowStaysOnItsScreen()
    {
        // One that nothing placed is centred.
        QDialog unplaced;
        unplaced.resize(600, 300);
        MkPanelScreen::fit(&unplaced, QRect(0, 0, 1280, 800));
        // Centred on 1280 x 800: (1280 - 600) / 2 = 340 and (800 - 300) / 2 = 250.
        QCOMPARE(unplaced.geometry(), QRect(340, 250, 600, 300));
        // Still unplaced: the next showing centres it again.
        QVERIFY(!unplaced.testAttribute(Qt::WA_Moved));

        const QRect screen(0, 0, 800, 480);
        QDialog large;
        large.setGeometry(100, 100, 817, 511);
        MkPanelScreen::fit(&large, screen);
        // An 817 x 511 window is larger than the 800 x 480 screen, so it takes the whole screen. A
        // later resize(900, 900) must still stay within the screen.
        QCOMPARE(large.geometry(), screen);
        large.resize(900, 900);
        QVERIFY(large.width() <= 800 && large.height() <= 480);

        QDialog small;
        small.setGeometry(700, 400, 200, 150);
        MkPanelScreen::fit(&small, screen);
        // The window at 700, 400 would end at 900, 550. It keeps its size and moves back to 800 -
        // 200 = 600 and 480 - 150 = 330.
        QCOMPARE(small.geometry(), QRect(600, 330, 200, 150));

        QWidget main;
        main.resize(874, 610);
        MkPanelScreen::fill(&main, QRect(0, 0, 1280, 800));
        // fill gives the widget the screen's rectangle whatever its own size was.
        QCOMPARE(main.geometry(), QRect(0, 0, 1280, 800));
    }

    // Parts hidden while the window was built count for nothing: their
    // layouts' earlier sizes would push the window past the screen.
    void theMainWindowFillsItsScreenWithPartsHiddenBeforeShowing()
    {
        const QRect screen(0, 0, 800, 480);
        QWidget main;
        auto *column = new QWidget(&main);
        auto *grid = new QGridLayout(column);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Pens:"));
        auto *pens = new QComboBox;
        pens->setMinimumHeight(100);
        row->addWidget(label);
        row->addWidget(pens);
        grid->addLayout(row, 0, 0);
        auto *rest = new QWidget;
        rest->setMinimumHeight(420);
        grid->addWidget(rest, 1, 0);
        (new QVBoxLayout(&main))->addWidget(column);
        // Before the hiding, the 100 px combo stacked on the 420 px block needs at least 520 px,
        // more than the 480 px screen.
        QVERIFY(main.minimumSizeHint().height() > screen.height());
        label->hide();
        pens->hide();

        MkPanelScreen::fill(&main, screen);
        QCOMPARE(main.geometry(), screen);
        main.show();
        // Showing posts layout requests, and processEvents runs them. The window must still have
        // the screen's size afterwards.
        QCoreApplication::processEvents();
        QCOMPARE(main.size(), screen.size());
    }

    void everyWindowShownIsFittedToItsScreen()
    {
        // After keepWindowsOnScreen, showing a dialog is expected to fit it without any explicit
        // fit call. screenOf(nullptr) gives the screen it is checked against.
        MkPanelScreen::keepWindowsOnScreen(*qApp);
        const QRect screen = MkPanelScreen::screenOf(nullptr);
        // The log window's own size, placed partly below the screen.
        QDialog dialog;
        // Placed 100 px above the bottom edge, a dialog 511 px tall would reach past the screen.
        dialog.setGeometry(screen.left() + 40, screen.bottom() - 100, 817, 511);
        dialog.show();
        QVERIFY(screen.contains(dialog.geometry()));
        QVERIFY(dialog.width() <= screen.width() && dialog.height() <= screen.height());
    }

    void eachPanelHasItsStyleSheet_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("sheet");
        // 1024x600 and 1280x800 share Large.qss. Each size must also be listed in sizes(), and its
        // sheet must load with content.
        QTest::newRow("800x480") << QSize(800, 480) << ":/Resources/Minor.qss";
        QTest::newRow("800x600") << QSize(800, 600) << ":/Resources/Small.qss";
        QTest::newRow("1024x600") << QSize(1024, 600) << ":/Resources/Large.qss";
        QTest::newRow("1280x800") << QSize(1280, 800) << ":/Resources/Large.qss";
    }

    void eachPanelHasItsStyleSheet()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, sheet);
        QVERIFY(MkPanelScreen::sizes().contains(screen));
        QCOMPARE(MkPanelScreen::styleSheetName(screen), sheet);
        QVERIFY(!MkPanelScreen::styleSheet(screen).isEmpty());
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output is included after QTEST_MAIN.
QTEST_MAIN(tst_MkLayoutCheck)
#include "tst_MkLayoutCheck.moc"
