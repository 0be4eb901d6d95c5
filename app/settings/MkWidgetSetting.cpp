/*
 * A settings area that stacks the settings pages behind a button group whose button ids equal the
 * stack indices, so a click switches the page directly. Each change of page resets the scroll
 * position and saves the page being left through savePage. savePage skips a page whose button is
 * disabled and does nothing for the network and permission pages. Leaving for any page other than
 * the lens page stops the lens page's red test. applyLogin shows the permission button to
 * administrators only and moves off a page the login cannot use.
 */
#include "MkWidgetSetting.h"
#include "ui_MkWidgetSetting.h"

#include "MkLogging.h"
#include "MkPanelScreen.h"
#include "MkWidgetAboutSet.h"
#include "MkWidgetAssemblyLineSet.h"
#include "MkWidgetIOSet.h"
#include "MkWidgetLaserSet.h"
#include "MkWidgetLensSet.h"
#include "MkWidgetMarkSet.h"
#include "MkWidgetPermissionSet.h"

#include <QScrollBar>
#include <QSignalBlocker>

MK_LOGGING_CATEGORY(MkWidgetSetting)

MkWidgetSetting::MkWidgetSetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MkWidgetSetting)
    , assemblyLinePage(new MkWidgetAssemblyLineSet)
    , markPage(new MkWidgetMarkSet)
    , laserPage(new MkWidgetLaserSet)
    , lensPage(new MkWidgetLensSet)
    , ioPage(new MkWidgetIOSet)
    , permissionPage(new MkWidgetPermissionSet)
    , aboutPage(new MkWidgetAboutSet)
{
    ui->setupUi(this);
    // Nothing in this class shows the assembly-line and network buttons again; applyLogin shows
    // only the permission button.
    ui->btnAssemblyLine->hide();
    ui->btnNetwork->hide();
    ui->btnPermission->hide();
    QPushButton *const buttons[] = {ui->btnAssemblyLine, ui->btnMark,       ui->btnLaser,      ui->btnLens,
                                    ui->btnIO,           ui->btnNetwork,    ui->btnPermission, ui->btnAbout};
    // Ids 0 to 7 follow the Page enum and the order in which the stack is filled below, so
    // buttonClicked(id) can go straight to setCurrentIndex.
    for (int id = 0; id < 8; ++id)
        ui->buttonGroup->setId(buttons[id], id);

    assemblyLinePage->setObjectName(QStringLiteral("AssemblyLinePage"));
    markPage->setObjectName(QStringLiteral("MarkPage"));
    laserPage->setObjectName(QStringLiteral("LaserPage"));
    lensPage->setObjectName(QStringLiteral("LensPage"));
    ioPage->setObjectName(QStringLiteral("IOPage"));
    // The network page is an empty widget, and savePage has no case for it.
    auto *networkPage = new QWidget;
    networkPage->setObjectName(QStringLiteral("NetworkPage"));
    permissionPage->setObjectName(QStringLiteral("PermissionPage"));
    aboutPage->setObjectName(QStringLiteral("AboutPage"));

    // Building the stack and showing the start page save nothing.
    {
        // Adding the first page makes it current and emits currentChanged; the blocker keeps
        // on_stackedWidget_currentChanged from saving while the stack is built. previousIndex
        // already starts at MarkPage.
        const QSignalBlocker blocker(ui->stackedWidget);
        for (QWidget *page : std::initializer_list<QWidget *>{assemblyLinePage, markPage, laserPage, lensPage, ioPage,
                                                               networkPage, permissionPage, aboutPage})
            ui->stackedWidget->addWidget(page);
        ui->stackedWidget->setCurrentIndex(MarkPage);
    }
    // The pages scroll when the screen is smaller than the page showing.
    MkPanelScreen::sizeToCurrentPage(ui->stackedWidget);
    connect(ui->buttonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), ui->stackedWidget,
            &QStackedWidget::setCurrentIndex);
}

// The pages that addWidget reparented are freed with the stack, so only ui is deleted here.
MkWidgetSetting::~MkWidgetSetting()
{
    delete ui;
}

void MkWidgetSetting::on_stackedWidget_currentChanged(int index)
{
    // The page top is reset even when the index does not change.
    showPageTop();
    if (index == previousIndex)
        return;
    // The page left is saved before previousIndex moves on.
    savePage(previousIndex);
    previousIndex = index;
    if (index != LensPage)
        stopRedTest();
}

void MkWidgetSetting::saveCurrentPage()
{
    savePage(ui->stackedWidget->currentIndex());
}

void MkWidgetSetting::savePage(int index)
{
    // A page the login may not use keeps nothing of what it shows.
    const QAbstractButton *button = pageButton(index);
    // A missing button does not stop the save, but a disabled one does.
    if (button && !button->isEnabled())
        return;
    switch (index) {
    case AssemblyLinePage:
        assemblyLinePage->save();
        break;
    case MarkPage:
        markPage->save();
        break;
    case LaserPage:
        laserPage->save();
        break;
    case LensPage:
        lensPage->save();
        break;
    case IOPage:
        ioPage->save();
        break;
    case AboutPage:
        aboutPage->save();
        break;
    default:
        break;
    }
}

void MkWidgetSetting::stopRedTest()
{
    lensPage->stopRedTest();
}

void MkWidgetSetting::applyLogin(bool administrator)
{
    ui->btnPermission->setVisible(administrator);
    const auto usable = [](const QAbstractButton *button) {
        return button && button->isEnabled() && !button->isHidden();
    };
    // A page that is still usable stays current.
    if (usable(pageButton(ui->stackedWidget->currentIndex())))
        return;
    const QList<QAbstractButton *> buttons = ui->buttonGroup->buttons();
    // Goes through the button ids in page order and picks the first visible, enabled button. For
    // example, a non-administrator on PermissionPage (6) skips the hidden AssemblyLinePage (0) and
    // lands on MarkPage (1) if its button is enabled. The page change saves the page being left
    // only if its button is enabled. When no button is usable, the page stays as it is.
    for (int index = 0; index < buttons.size(); ++index) {
        QAbstractButton *button = pageButton(index);
        if (usable(button)) {
            button->setChecked(true);
            ui->stackedWidget->setCurrentIndex(index);
            return;
        }
    }
}

void MkWidgetSetting::showPageTop()
{
    ui->pageScroll->verticalScrollBar()->setValue(0);
    ui->pageScroll->horizontalScrollBar()->setValue(0);
}

QAbstractButton *MkWidgetSetting::pageButton(int index) const
{
    return ui->buttonGroup->button(index);
}

void MkWidgetSetting::showEvent(QShowEvent *event)
{
    showPageTop();
    QWidget::showEvent(event);
}

void MkWidgetSetting::changeEvent(QEvent *event)
{
    // A language change is handled here and not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        return;
    }
    QWidget::changeEvent(event);
}
